// SPDX-License-Identifier: MIT
// Build tool: writes the coverage (alpha channel) of a picture as a binary
// greyscale PGM, which the program reads without an image decoder.
//   usage: quimbrell_coverage_map picture.png coverage.pgm
#include <QFile>
#include <QImage>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: quimbrell_coverage_map picture.png coverage.pgm\n", stderr);
        return 2;
    }
    const QImage picture = QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_Alpha8);
    if (picture.isNull()) {
        std::fprintf(stderr, "quimbrell_coverage_map: cannot read %s\n", argv[1]);
        return 1;
    }
    QFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "quimbrell_coverage_map: cannot write %s\n", argv[2]);
        return 1;
    }
    out.write(QByteArray("P5\n") + QByteArray::number(picture.width()) + ' ' + QByteArray::number(picture.height())
              + "\n255\n");
    for (int y = 0; y < picture.height(); ++y)
        out.write(reinterpret_cast<const char*>(picture.constScanLine(y)), picture.width());
    return out.error() == QFile::NoError ? 0 : 1;
}
