#pragma once

#include <QVariantList>

#include <KIO/ThumbnailCreator>

namespace vantel::kde {

/// The KIO thumbnail plugin: Dolphin's and every KDE program's previews of
/// palette files, the picture the freedesktop thumbnailer draws, at the size
/// and device pixel ratio KIO asks for.
class PaletteThumbnailCreator : public KIO::ThumbnailCreator {
  Q_OBJECT

 public:
  PaletteThumbnailCreator(QObject* parent, const QVariantList& arguments);

  /// Fails, with one line in the worker's log, for a file that is not local,
  /// not a regular file, larger than 16 MiB or no palette.
  KIO::ThumbnailResult create(const KIO::ThumbnailRequest& request) override;
};

}  // namespace vantel::kde
