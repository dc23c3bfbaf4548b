# Like ignores_closed_input.sh, and deaf to SIGTERM (so is its sleep).
trap '' TERM
while read -r line; do echo 1; done
sleep 30
