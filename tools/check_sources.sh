#!/usr/bin/env bash
# Checks of the sources that need no build, run by test.sh before it builds:
# - every tracked C++ source is formatted as the project's .clang-format says;
# - no headless folder includes a widget header. Qt's include root is on Qt Core's include path,
#   so <QtWidgets/QWidget> would compile in a headless library: the build alone cannot tell.
set -euo pipefail
cd "$(dirname "$0")/.."

status=0

mapfile -d '' sources < <(git ls-files -z --cached --others --exclude-standard -- '*.cpp' '*.h')
if ! clang-format --dry-run -Werror "${sources[@]}" 2>/tmp/quorilo-format.$$; then
    sed -n '1,40p' /tmp/quorilo-format.$$ >&2
    echo "Formatting differs from .clang-format: run clang-format -i on the files above." >&2
    status=1
fi
rm -f /tmp/quorilo-format.$$

# The headless folders: the platform layer's top level, and core, engine, question, reports and
# printing without their forms/ subfolders.
headless() {
    local list=(git ls-files --cached --others --exclude-standard --)
    "${list[@]}" 'Sorgenti/Platform/*.cpp' 'Sorgenti/Platform/*.h' | grep -v '^Sorgenti/Platform/.*/' || true
    "${list[@]}" Sorgenti/Player/core Sorgenti/Player/engine Sorgenti/Player/question \
        Sorgenti/Player/reports Sorgenti/Player/printing | grep -E '\.(cpp|h)$' | grep -v '/forms/' || true
}

# The widget headers: every header of Qt Widgets by either spelling (<QWidget>, <qwidget.h>,
# <QtWidgets/QWidget>, <QtWidgets>) and Qt Print Support's dialogs and preview widget.
qt_include=$(qmake6 -query QT_INSTALL_HEADERS 2>/dev/null || echo /usr/include/x86_64-linux-gnu/qt6)
widget_names=$(
    {
        ls "$qt_include/QtWidgets" 2>/dev/null || true
        printf '%s\n' QPrintDialog QAbstractPrintDialog QPrintPreviewDialog QPrintPreviewWidget \
            QPageSetupDialog qprintdialog.h qabstractprintdialog.h qprintpreviewdialog.h \
            qprintpreviewwidget.h qpagesetupdialog.h
    } | tr 'A-Z' 'a-z' | sort -u
)
if [ -z "$widget_names" ]; then
    echo "Qt Widgets' headers were not found under $qt_include." >&2
    exit 1
fi

mapfile -t files < <(headless)
if [ ${#files[@]} -gt 0 ]; then
    found=$(grep -nHE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"][Qq]' "${files[@]}" | awk -v names="$widget_names" '
        BEGIN { n = split(names, list, "\n"); for (i = 1; i <= n; i++) widget[list[i]] = 1 }
        {
            match($0, /^[^:]+:[0-9]+:/)
            where = substr($0, 1, RLENGTH - 1)
            header = substr($0, RLENGTH + 1)
            sub(/^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]/, "", header)
            sub(/[>"].*/, "", header)
            module = header; sub(/\/.*/, "", module)
            name = header; sub(/.*\//, "", name)
            if (module == "QtWidgets" || header == "QtPrintSupport" \
                || ((module == header || module == "QtPrintSupport") && (tolower(name) in widget)))
                print where ": a headless library includes the widget header <" header ">"
        }' || true)
    if [ -n "$found" ]; then
        echo "$found" >&2
        status=1
    fi
fi

exit $status
