// A writer killed part way, as a program ended by a power cut or a kill
// would leave it: it writes the first half of a new content for the file
// given, says "half" on its standard output, and waits to be killed, its
// file never committed. With "whole" it writes the file whole and ends.
// "named" writes as on a file system without unnamed temporary files.
#include "platform/files.h"

#include <QByteArray>
#include <QString>
#include <cstdio>
#include <cstring>
#include <unistd.h>

using namespace calvetra;

int main(int argc, char **argv)
{
    if (argc != 3 || (std::strcmp(argv[2], "unnamed") != 0 && std::strcmp(argv[2], "named") != 0
                      && std::strcmp(argv[2], "whole") != 0)) {
        std::fprintf(stderr, "usage: halfwriter FILE unnamed|named|whole\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    const QByteArray content(1 << 20, 'n');
    try {
        if (std::strcmp(argv[2], "whole") == 0) {
            saveWholeFile(path, content);
            return 0;
        }
        testing::setUnnamedTemporariesRefused(std::strcmp(argv[2], "named") == 0);
        FileReplacer file(path);
        file.write(QByteArrayView(content).first(content.size() / 2));
        if (!file.device().flush())
            return 1;
        std::printf("half\n");
        std::fflush(stdout);
        for (;;)
            ::pause();
    } catch (const std::exception &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
