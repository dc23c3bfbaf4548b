# Answers every trial with its first argument.
while read -r line; do printf '%s\n' "$1"; done
