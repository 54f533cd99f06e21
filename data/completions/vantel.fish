# fish completion for vantel, vantel-thumbnailer and vantel-quicklook.
# Installed once per command name, so that fish finds it on demand.

set -l commands show colors export convert merge color formats help
complete -c vantel -f
complete -c vantel -n "not __fish_seen_subcommand_from $commands" -l help -d 'Print help'
complete -c vantel -n "not __fish_seen_subcommand_from $commands" -l version -d 'Print the version'
complete -c vantel -n "not __fish_seen_subcommand_from $commands" -a show -d 'Print palettes: name, format and colours'
complete -c vantel -n "not __fish_seen_subcommand_from $commands" -a colors -d 'Print each colour in a CSS text format'
complete -c vantel -n "not __fish_seen_subcommand_from $commands" -a export -d 'Write palettes in an export format'
complete -c vantel -n "not __fish_seen_subcommand_from $commands" -a convert -d 'Write a palette file in another format'
complete -c vantel -n "not __fish_seen_subcommand_from $commands" -a merge -d 'Merge palettes into the first one'
complete -c vantel -n "not __fish_seen_subcommand_from $commands" -a color -d 'Read one colour and print it in every format'
complete -c vantel -n "not __fish_seen_subcommand_from $commands" -a formats -d 'List the export formats'
complete -c vantel -n "not __fish_seen_subcommand_from $commands" -a help -d 'Print the help of a command'

complete -c vantel -n "__fish_seen_subcommand_from help" -a "$commands"
complete -c vantel -n "__fish_seen_subcommand_from show colors export convert merge" -F
complete -c vantel -n "__fish_seen_subcommand_from show colors export convert merge" -l from -x \
    -a 'color-palette ase aco clr gpl kpl soc swatches act pal acb txt hex xml sbz css scss' -d 'Format of standard input'
complete -c vantel -n "__fish_seen_subcommand_from show color" -l json -d 'Print JSON'
complete -c vantel -n "__fish_seen_subcommand_from show" -l color -x -a 'auto always never' -d 'Colour blocks'
complete -c vantel -n "__fish_seen_subcommand_from colors" -l format -x \
    -a 'hex hex-alpha rgb rgba hsl oklch css-var' -d 'Text format'
complete -c vantel -n "__fish_seen_subcommand_from colors" -l name -x -d 'Custom-property prefix'
complete -c vantel -n "__fish_seen_subcommand_from export" -l format -x \
    -a 'json css scss tailwind swift androidXML' -d 'Export format'
complete -c vantel -n "__fish_seen_subcommand_from convert merge" -l format -x \
    -a 'color-palette gpl ase aco pal hex txt scribus json css scss tailwind swift androidXML' -d 'Writer'
complete -c vantel -n "__fish_seen_subcommand_from export convert merge" -s o -l output -r -F -d 'File to write'
complete -c vantel -n "__fish_seen_subcommand_from export convert merge" -l force -d 'Replace files that exist'
complete -c vantel -n "__fish_seen_subcommand_from merge" -l remove-duplicates -d 'Skip colours BASE has'
complete -c vantel -n "__fish_seen_subcommand_from color" -l opacity -x -d 'Opacity from 0 to 1'
complete -c vantel -n "__fish_seen_subcommand_from color" -l space -x -a 'srgb displayP3 genericRGB' -d 'Colour space'

complete -c vantel-thumbnailer -s s -l size -x -a '128 256 512 1024' -d 'Largest width and height'
complete -c vantel-thumbnailer -s h -l help -d 'Print help'
complete -c vantel-thumbnailer -l version -d 'Print the version'

complete -c vantel-quicklook -s o -l output -r -F -d 'Write the picture instead'
complete -c vantel-quicklook -s h -l help -d 'Print help'
complete -c vantel-quicklook -l version -d 'Print the version'
