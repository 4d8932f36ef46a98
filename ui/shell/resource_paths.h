// Where the program finds the folders it ships beside itself (help/, skins/): next to
// the program, in ../share/tamsel/ of an installed program, or in the source tree when
// it runs from the build tree. $TAMSEL_RESOURCE_DIR, when set, is looked in first.
#pragma once

#include <QString>

// The folder `name` ("help", "skins"), or an empty text when there is none.
QString resourceFolder(const QString& name);

// A folder path as the settings keep it (".\skins\", "./skins/" or absolute) made
// absolute: a relative one is resolved among the resource folders.
QString resolveProgramRelative(const QString& folder);
