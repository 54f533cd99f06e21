#include "vantel/kde/palette_thumbnail_creator.hpp"

#include <algorithm>
#include <exception>

#include <QFile>
#include <QImage>
#include <QtGlobal>

#include <KPluginFactory>

#include "vantel/platform/extension/thumbnail_drawing/thumbnail_drawing.hpp"

// The plugin's metadata (its name in Dolphin's list and the MIME types of
// the thumbnailer's entry) is made at configure time.
K_PLUGIN_CLASS_WITH_JSON(vantel::kde::PaletteThumbnailCreator, "vantelthumbnail.json")

namespace vantel::kde {

PaletteThumbnailCreator::PaletteThumbnailCreator(QObject* parent, const QVariantList& arguments)
    : KIO::ThumbnailCreator(parent, arguments) {}

KIO::ThumbnailResult PaletteThumbnailCreator::create(const KIO::ThumbnailRequest& request) {
  // KIO copies a remote file to a local one before it asks a plugin that
  // does not say it handles remote ones.
  if (!request.url().isLocalFile()) return KIO::ThumbnailResult::fail();
  // Square pictures: the largest that fits, its pixels already at the ratio.
  const QSize target = request.targetSize();
  const int pixels = std::min({target.width(), target.height(), platform::extension::maximumThumbnailPixels});
  try {
    // The file name's bytes, as the file system has them.
    const QByteArray path = QFile::encodeName(request.url().toLocalFile());
    const platform::Image image = platform::extension::drawThumbnail(platform::URL::fileURL(path.toStdString()), pixels,
                                                                     request.devicePixelRatio());
    QImage picture(image.pixelWidth(), image.pixelHeight(), QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull()) return KIO::ThumbnailResult::fail();
    image.copyPremultipliedARGB32(picture.bits(), static_cast<std::size_t>(picture.bytesPerLine()));
    // Its pixels are for that screen: the view shows it at its size in points.
    picture.setDevicePixelRatio(request.devicePixelRatio());
    return KIO::ThumbnailResult::pass(picture);
  } catch (const std::exception& error) {
    qWarning("vantelthumbnail: %s", error.what());
    return KIO::ThumbnailResult::fail();
  }
}

}  // namespace vantel::kde

// The factory above is a QObject of this file. Angle brackets: the file is
// made by moc in the build tree, not found from the repository's root.
#include <palette_thumbnail_creator.moc>
