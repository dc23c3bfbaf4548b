# Reads a trial and never answers.
read -r line
sleep 30
