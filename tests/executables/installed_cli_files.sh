#!/usr/bin/env bash
# Installs the tools into a staging prefix and checks the manual pages and
# shell completion there: each page renders without warnings and names every
# command the installed vantel has; each shell loads its completion from the
# standard place and completes commands and option values.
set -euo pipefail
build_dir=$1
for tool in man bash zsh fish; do
  command -v "$tool" >/dev/null || { echo "SKIPPED: $tool is not installed (scripts/install-deps.sh installs it)"; exit 77; }
done
[[ -f /usr/share/bash-completion/bash_completion ]] ||
  { echo "SKIPPED: bash-completion is not installed (scripts/install-deps.sh installs it)"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*"; exit 1; }

DESTDIR= cmake --install "$build_dir" --prefix "$work/prefix" --component tools >/dev/null
prefix=$work/prefix share=$work/prefix/share
vantel=$prefix/bin/vantel
[[ $("$vantel" --version) =~ ^vantel\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "vantel --version: $("$vantel" --version)"
# The commands, from the installed program's own help.
commands=$("$vantel" --help | sed -n '/^Subcommands:/,/^$/p' | awk 'NR > 1 && NF { print $1 }')
[[ $(wc -w <<<"$commands") -ge 7 ]] || fail "no commands in vantel --help"

pages=(vantel vantel-thumbnailer)
[[ -x $prefix/bin/vantel-quicklook ]] && pages+=(vantel-quicklook)
for page in "${pages[@]}"; do
  file=$share/man/man1/$page.1.gz
  [[ -f $file ]] || fail "$file is not installed"
  rendered=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$file" 2>"$work/warnings")
  [[ ! -s $work/warnings ]] || fail "man warns about $page.1: $(cat "$work/warnings")"
  for section in NAME SYNOPSIS DESCRIPTION 'EXIT STATUS' EXAMPLES; do
    grep -q "^$section" <<<"$rendered" || fail "$page.1 has no $section section"
  done
  grep -q -- '--version' <<<"$rendered" || fail "$page.1 does not mention --version"
done
vantel_page=$(MANWIDTH=200 man -l "$share/man/man1/vantel.1.gz" 2>/dev/null)
for command in $commands; do
  grep -Eq "^ +$command( |$)" <<<"$vantel_page" || fail "vantel.1 does not describe the command $command"
done
echo "manual pages: ok (${pages[*]})"

# bash: bash-completion's own loader finds the file by the command's name.
for name in "${pages[@]}"; do
  loaded=$(XDG_DATA_DIRS=$share bash -c "source /usr/share/bash-completion/bash_completion
    _completion_loader $name; complete -p $name")
  [[ $loaded == "complete -F _${name//-/_} $name" ]] || fail "bash loads for $name: $loaded"
done
complete_bash() {  # the words of a command line; the last one is being completed
  XDG_DATA_DIRS=$share bash -c 'source /usr/share/bash-completion/bash_completion; _completion_loader vantel
    COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _vantel; printf "%s\n" "${COMPREPLY[@]}"' bash "$@"
}
[[ $(complete_bash vantel sh) == show ]] || fail "bash completes 'vantel sh' as: $(complete_bash vantel sh)"
offered=$(complete_bash vantel '')
for command in $commands; do grep -qx "$command" <<<"$offered" || fail "bash does not offer $command"; done
[[ $(complete_bash vantel show --color = '' | tr '\n' ' ') == "auto always never " ]] ||
  fail "bash completes --color= as: $(complete_bash vantel show --color = '')"
[[ $(complete_bash vantel help con) == convert ]] || fail "bash completes 'vantel help con'"
export_ids=$("$vantel" formats | cut -f1 | sort)
[[ $(complete_bash vantel export x.ase --format '' | sort) == "$export_ids" ]] ||
  fail "bash offers other export formats than vantel formats lists"
# The writers convert offers are those its help names.
writers=$("$vantel" convert --help | sed -n "s/.*The writer, whatever OUTPUT's extension: //p" | tr -d ',' | tr ' ' '\n' | sort)
[[ -n $writers && $(complete_bash vantel convert x.ase --format '' | sort) == "$writers" ]] ||
  fail "bash offers other writers than vantel convert --help names"
echo "bash completion: ok"

# zsh: the file parses and declares every command.
zsh -n "$share/zsh/vendor-completions/_vantel" || fail "zsh cannot read _vantel"
head -1 "$share/zsh/vendor-completions/_vantel" | grep -qx '#compdef vantel vantel-thumbnailer vantel-quicklook' ||
  fail "_vantel does not name the three commands"
for command in $commands; do
  grep -q "'$command:" "$share/zsh/vendor-completions/_vantel" || fail "zsh does not offer $command"
done
echo "zsh completion: ok"

# fish: loaded from the vendor folder by the command's name (for commands
# on the path only).
fish_complete() {
  PATH=$prefix/bin:$PATH fish --no-config -c "set fish_complete_path $share/fish/vendor_completions.d \$fish_complete_path
    complete -C '$1'" | cut -f1
}
[[ $(fish_complete 'vantel sh') == show ]] || fail "fish completes 'vantel sh' as: $(fish_complete 'vantel sh')"
offered=$(fish_complete 'vantel ')
for command in $commands; do grep -qx "$command" <<<"$offered" || fail "fish does not offer $command"; done
[[ $(fish_complete 'vantel-thumbnailer -s 1' | LC_ALL=C sort | tr '\n' ' ') == "1024 128 " ]] ||
  fail "fish completes vantel-thumbnailer -s 1 as: $(fish_complete 'vantel-thumbnailer -s 1')"
echo "fish completion: ok"
echo "installed command-line files test passed"
