/*
 * Path arithmetic on the part names of a zip package: the folder of a part, the name of its
 * relationships part, and a relationship target turned into a part name counted from the archive's
 * root.
 */
#include "book/xlsx_package.h"

#include <QDir>

namespace book {

QString PartDir(const QString& part) {
    const qsizetype slash = part.lastIndexOf(u'/');
    return slash < 0 ? QString() : part.left(slash);
}

// An empty part gives "_rels/.rels", the package's own relationships.
QString RelsOf(const QString& part) {
    const QString dir = PartDir(part);
    const QString name = part.mid(dir.isEmpty() ? 0 : dir.size() + 1);
    return (dir.isEmpty() ? QString() : dir + u'/') + QStringLiteral("_rels/") + name +
           QStringLiteral(".rels");
}

// A leading slash names a part from the archive's root; otherwise the target is joined to
// `baseDir` and ".." steps are resolved, so "xl" and "../docProps/app.xml" give
// "docProps/app.xml".
QString ResolvePart(const QString& baseDir, const QString& target) {
    if (target.startsWith(u'/')) return QDir::cleanPath(target.mid(1));
    return QDir::cleanPath(baseDir.isEmpty() ? target : baseDir + u'/' + target);
}

} // namespace book
