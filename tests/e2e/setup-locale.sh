#!/bin/sh
# Makes the de_DE.UTF-8 locale that the translated end-to-end tests run in.
# Needs root; safe to run again. Installs Debian's "locales" when its sources are missing.
set -eu
locale_name=de_DE.UTF-8

if locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
    exit 0
fi
if [ ! -f /usr/share/i18n/locales/de_DE ] || ! command -v localedef >/dev/null 2>&1; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q
    apt-get install -y -q locales
fi
localedef -i de_DE -c -f UTF-8 "$locale_name"
locale -a | grep -qix 'de_DE\.utf-\?8'
