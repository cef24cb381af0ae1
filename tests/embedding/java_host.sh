#!/usr/bin/env bash
# Runs a small Java host on the installed JNI adapter.
source "$(dirname "$0")/with_services.sh"

jar=$work/installed/share/java/tamri.jar
mapfile -t sources < <(find "$here/java" -name '*.java')
javac -encoding UTF-8 -cp "$jar" -d "$work/classes" "${sources[@]}"
java -Xcheck:jni -Djava.library.path="$work/installed/lib" -cp "$jar:$work/classes" org.example.school.Host \
    "$server" "$work/data"
