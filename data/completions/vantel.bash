# bash completion for vantel, vantel-thumbnailer and vantel-quicklook.
# Installed once per command name, so that bash-completion finds it on demand.

_vantel_words() {
  mapfile -t COMPREPLY < <(compgen -W "$1" -- "$2")
}

_vantel_files() {
  compopt -o filenames 2>/dev/null
  mapfile -t COMPREPLY < <(compgen -f -- "$1")
}

_vantel() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
  # bash splits --color=auto at the "="; put the option back together.
  if [[ $cur == "=" ]]; then
    cur=""
  elif [[ $prev == "=" && COMP_CWORD -ge 2 ]]; then
    prev=${COMP_WORDS[COMP_CWORD - 2]}
  fi
  local commands="show colors export convert merge color formats help"
  local command="" i
  for ((i = 1; i < COMP_CWORD; i++)); do
    case ${COMP_WORDS[i]} in
      -* | =) ;;
      *) command=${COMP_WORDS[i]}; break ;;
    esac
  done
  if [[ -z $command ]]; then
    _vantel_words "$commands --help --version" "$cur"
    return
  fi

  case $prev in
    --format)
      case $command in
        colors) _vantel_words "hex hex-alpha rgb rgba hsl oklch css-var" "$cur" ;;
        export) _vantel_words "json css scss tailwind swift androidXML" "$cur" ;;
        convert | merge) _vantel_words "color-palette gpl ase aco pal hex txt scribus json css scss tailwind swift androidXML" "$cur" ;;
      esac
      return ;;
    --color) _vantel_words "auto always never" "$cur"; return ;;
    --space) _vantel_words "srgb displayP3 genericRGB" "$cur"; return ;;
    --from) _vantel_words "color-palette ase aco clr gpl kpl soc swatches act pal acb txt hex xml sbz css scss" "$cur"; return ;;
    --opacity | --name) return ;;
    -o | --output) _vantel_files "$cur"; return ;;
  esac

  local options
  case $command in
    show) options="--json --color --from --help" ;;
    colors) options="--format --name --from --help" ;;
    export) options="--format --output --force --from --help" ;;
    convert) options="--output --format --force --from --help" ;;
    merge) options="--output --format --remove-duplicates --force --from --help" ;;
    color) options="--opacity --space --json --help" ;;
    formats) options="--help" ;;
    help) _vantel_words "$commands" "$cur"; return ;;
    *) return ;;
  esac
  if [[ $cur == -* || $command == color || $command == formats ]]; then
    _vantel_words "$options" "$cur"
  else
    _vantel_files "$cur"
  fi
}

_vantel_thumbnailer() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
  case $prev in
    -s | --size) _vantel_words "128 256 512 1024" "$cur"; return ;;
  esac
  if [[ $cur == -* ]]; then
    _vantel_words "-s --size --help --version" "$cur"
  else
    _vantel_files "$cur"
  fi
}

_vantel_quicklook() {
  local cur=${COMP_WORDS[COMP_CWORD]}
  if [[ $cur == -* ]]; then
    _vantel_words "--output --help --version" "$cur"
  else
    _vantel_files "$cur"
  fi
}

complete -F _vantel vantel
complete -F _vantel_thumbnailer vantel-thumbnailer
complete -F _vantel_quicklook vantel-quicklook
