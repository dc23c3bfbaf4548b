# Answers, then goes on after its input is closed.
while read -r line; do echo 1; done
sleep 30
