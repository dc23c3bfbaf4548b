# Leaves a process of its own running in its group, then answers.
sleep 30 &
while read -r line; do echo 1; done
