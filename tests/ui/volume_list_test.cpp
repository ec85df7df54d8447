#include <QtTest>

#include "platform/posix/mount_table.h"
#include "ui/volume_list.h"

using namespace plitvane;
using namespace plitvane::ui;

Q_DECLARE_METATYPE(std::vector<Volume>)
Q_DECLARE_METATYPE(Volume)
Q_DECLARE_METATYPE(PathStyle)

class VolumeListTest : public QObject {
    Q_OBJECT

  private:
    // A probe over made-up devices: sdb is a USB stick; sda1 and sdb1 have labels.
    static DeviceProbe probe(QStringList* asked) {
        return {[](const std::string& device) { return device.starts_with("/dev/sdb"); },
                [asked](const std::string& device) {
                    asked->append(QString::fromStdString(device));
                    return device == "/dev/sda1"   ? std::string("Data Disk")
                           : device == "/dev/sdb1" ? std::string("STICK")
                                                   : std::string();
                },
                [](const std::string& path) { return !path.starts_with("/etc/"); }};
    }

  private slots:
    void volumesOfAMountTable_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<std::vector<Volume>>("volumes");
        QTest::newRow("pseudo file systems and kernel interfaces left out")
            << "proc /proc proc rw 0 0\nsysfs /sys sysfs rw 0 0\n"
               "tmpfs /sys/fs/cgroup tmpfs rw 0 0\ncgroup2 /sys/fs/cgroup/unified cgroup2 rw 0 0\n"
               "devpts /dev/pts devpts rw 0 0\n/dev/sda2 / ext4 rw 0 0\n"
            << std::vector<Volume>{{"/", VolumeKind::Fixed, ""}};
        QTest::newRow("kinds, labels in lower case, sorted by path")
            << "/dev/sda1 /media/data ext4 rw 0 0\n/dev/sdb1 /media/stick vfat rw 0 0\n"
               "server:/export /mnt/nfs nfs4 rw 0 0\n/dev/sr0 /media/cd iso9660 ro 0 0\n"
               "tmpfs /dev/shm tmpfs rw 0 0\n/dev/sda2 / ext4 rw 0 0\n"
            << std::vector<Volume>{{"/", VolumeKind::Fixed, ""},
                                   {"/dev/shm", VolumeKind::Ram, ""},
                                   {"/media/cd", VolumeKind::CdRom, ""},
                                   {"/media/data", VolumeKind::Fixed, "data disk"},
                                   {"/media/stick", VolumeKind::Removable, ""},
                                   {"/mnt/nfs", VolumeKind::Network, "server:/export"}};
        QTest::newRow("escaped spaces, the last mount of a path counts")
            << "/dev/sda1 /media/My\\040Disk ext4 rw 0 0\n/dev/sda2 / ext4 rw 0 0\n"
               "tmpfs / tmpfs rw 0 0\n"
            << std::vector<Volume>{{"/", VolumeKind::Ram, ""},
                                   {"/media/My Disk", VolumeKind::Fixed, "data disk"}};
        QTest::newRow("run-time mounts and mounted files left out, media under /run kept")
            << "tmpfs /run tmpfs rw 0 0\ntmpfs /run/user/0 tmpfs rw 0 0\n"
               "/dev/sdb1 /run/media/me/STICK vfat rw 0 0\n/dev/sda2 /etc/hosts ext4 rw 0 0\n"
               "/dev/sda2 / ext4 rw 0 0\n"
            << std::vector<Volume>{{"/", VolumeKind::Fixed, ""},
                                   {"/run/media/me/STICK", VolumeKind::Removable, ""}};
        QTest::newRow("an overlay is the root only")
            << "overlay / overlay rw 0 0\noverlay /var/lib/docker/overlay2/x/merged overlay rw 0 "
               "0\n"
            << std::vector<Volume>{{"/", VolumeKind::Fixed, ""}};
    }

    void volumesOfAMountTable() {
        QFETCH(QString, table);
        QFETCH(std::vector<Volume>, volumes);
        QStringList asked;
        QCOMPARE(volumesFromMountTable(table.toStdString(), probe(&asked)), volumes);
        QVERIFY2(!asked.contains("/dev/sdb1"), "a removable volume was read for its label");
    }

    void theDriveOfAFolderIsTheLongestMountPathHoldingIt() {
        const std::vector<Volume> volumes{{"/", VolumeKind::Fixed, ""},
                                          {"/media/data", VolumeKind::Fixed, "x"},
                                          {"/media/data/inner", VolumeKind::Ram, ""}};
        QCOMPARE(volumeOf(volumes, "/home/user")->mountPath, std::string("/"));
        QCOMPARE(volumeOf(volumes, "/media/data")->mountPath, std::string("/media/data"));
        QCOMPARE(volumeOf(volumes, "/media/data/inner/x")->mountPath,
                 std::string("/media/data/inner"));
        QCOMPARE(volumeOf(volumes, "/media/database")->mountPath, std::string("/"));
    }

    void theSelectorsText_data() {
        QTest::addColumn<Volume>("volume");
        QTest::addColumn<PathStyle>("style");
        QTest::addColumn<QString>("text");
        QTest::newRow("posix, labelled") << Volume{"/media/data", VolumeKind::Fixed, "x"}
                                         << PathStyle::Posix << "/media/data [x]";
        QTest::newRow("posix, no label")
            << Volume{"/", VolumeKind::Fixed, ""} << PathStyle::Posix << "/";
        QTest::newRow("windows, fixed, labelled")
            << Volume{"C:\\", VolumeKind::Fixed, "система"} << PathStyle::Windows << "c: [система]";
        QTest::newRow("windows, fixed, no label")
            << Volume{"D:\\", VolumeKind::Fixed, ""} << PathStyle::Windows << "d: []";
        QTest::newRow("windows, removable")
            << Volume{"A:\\", VolumeKind::Removable, ""} << PathStyle::Windows << "a:";
        QTest::newRow("windows, network")
            << Volume{"Z:\\", VolumeKind::Network, "\\\\server\\share"} << PathStyle::Windows
            << "z: \\\\server\\share";
        QTest::newRow("windows, network name unknown")
            << Volume{"Y:\\", VolumeKind::Network, ""} << PathStyle::Windows << "y: []";
        QTest::newRow("windows, cd-rom")
            << Volume{"E:\\", VolumeKind::CdRom, "disc"} << PathStyle::Windows << "e: [disc]";
    }

    void theSelectorsText() {
        QFETCH(Volume, volume);
        QFETCH(PathStyle, style);
        QFETCH(QString, text);
        QCOMPARE(QString::fromStdString(volumeText(volume, style)), text);
    }
};

QTEST_MAIN(VolumeListTest)
#include "volume_list_test.moc"
