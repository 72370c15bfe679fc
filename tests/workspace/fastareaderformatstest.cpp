// The reader's way with the formats other than FASTA: records named and cleaned as the store
// takes them, qualities beside FASTQ records, damage reported with its line while the records
// before it are kept, records without a sequence counted, binary content refused.
#include "workspace/fastareader.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace seqdock;

namespace
{
struct Outcome {
    FastaReader::Result result;
    std::vector<IncomingSeq> records;
};

Outcome readText(const QByteArray &text, FastaReader::Options options = {})
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("input"));
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(text);
    f.close();
    Outcome out;
    out.result = FastaReader::readFile(
        path,
        [&out](std::vector<IncomingSeq> &&batch) {
            for (IncomingSeq &s : batch)
                out.records.push_back(std::move(s));
        },
        nullptr, {}, options);
    return out;
}

const QByteArray kGenBank = "LOCUS       A1\nDEFINITION  first plasmid.\nVERSION     A1.3\nORIGIN\n"
                            "        1 acgtn nnx-1\n//\n"
                            "LOCUS       C1\nCONTIG      join(A1:1..4)\n//\n"
                            "LOCUS       B2\nDEFINITION  second.\nACCESSION   B2\nORIGIN\n"
                            "        1 ttga\n//\n";
} // namespace

class FastaReaderFormatsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void genBankRecordsAreNamedAndCleaned()
    {
        const Outcome got = readText(kGenBank);
        QCOMPARE(got.result.status, FastaReader::Status::Ok);
        QCOMPARE(got.result.format, SeqFormat::GenBank);
        QCOMPARE(got.records.size(), size_t(2));
        QCOMPARE(got.records[0].name, QByteArray("A1.3 first plasmid"));
        // Cleaned as every stored sequence is: upper case, residue letters only.
        QCOMPARE(got.records[0].sequence, QByteArray("ACGTNNNX"));
        QCOMPARE(got.records[1].name, QByteArray("B2 second"));
        QCOMPARE(got.result.withoutSequence, 1);
        QVERIFY(got.result.withoutSequenceReason.contains(QLatin1String("CONTIG")));
    }

    void fastqKeepsQualitiesOnlyWhereTheyMatchTheResidues()
    {
        // "." is no residue: the cleaned record no longer matches its qualities.
        const Outcome got = readText("@a\nAC\n+\nI#\n@b\nA.G\n+\nIII\n");
        QCOMPARE(got.result.status, FastaReader::Status::Ok);
        QCOMPARE(got.records.size(), size_t(2));
        QCOMPARE(got.records[0].quality, QByteArray("I#"));
        QCOMPARE(got.records[1].sequence, QByteArray("AG"));
        QCOMPARE(got.records[1].quality, QByteArray());
    }

    void fastqReadsLongerThanTheDetectorLooksAreFastq_data()
    {
        QTest::addColumn<int>("firstLength");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("threads");
        // Longer than the detector's first bytes, and about as long.
        QTest::newRow("four-line, on threads") << 40000 << 0 << 0;
        QTest::newRow("four-line, on one thread") << 40000 << 0 << 1;
        QTest::newRow("four-line, second read cut off by the head") << 9000 << 0 << 0;
        QTest::newRow("wrapped in lines of 60") << 40000 << 60 << 0;
    }

    void fastqReadsLongerThanTheDetectorLooksAreFastq()
    {
        QFETCH(int, firstLength);
        QFETCH(int, width);
        QFETCH(int, threads);
        QByteArray text;
        QByteArrayList residues, letters;
        auto lines = [width](const QByteArray &line) {
            QByteArray out;
            for (qsizetype at = 0; at<line.size(); at += width> 0 ? width : line.size())
                out += line.mid(at, width > 0 ? width : line.size()) + '\n';
            return out;
        };
        for (int i = 0; i < 200; ++i) {
            const int length = i == 0 ? firstLength : 1000 + i * 37;
            residues.append(QByteArray(length, "ACGT"[i % 4]));
            QByteArray q(length, Qt::Uninitialized);
            for (int k = 0; k < length; ++k)
                q[k] = char(33 + (i + k) % 40);
            letters.append(q);
            text += "@read" + QByteArray::number(i) + '\n' + lines(residues.last()) + "+\n" +
                    lines(letters.last());
        }
        FastaReader::Options options;
        options.threads = threads;
        const Outcome got = readText(text, options);
        QCOMPARE(got.result.status, FastaReader::Status::Ok);
        QCOMPARE(got.result.format, SeqFormat::Fastq);
        QCOMPARE(got.records.size(), size_t(200));
        for (int i = 0; i < 200; ++i) {
            QCOMPARE(got.records[size_t(i)].name, "read" + QByteArray::number(i));
            QCOMPARE(got.records[size_t(i)].sequence, residues[i]);
            QCOMPARE(got.records[size_t(i)].quality, letters[i]);
        }
    }

    void damageNamesTheLineAndKeepsWhatCameBefore_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("kept");
        QTest::addColumn<QString>("line");
        QTest::newRow("fastq quality short")
            << QByteArray("@a\nAC\n+\nII\n@b\nACG\n+\nI\n") << 1 << QStringLiteral("line 8:");
        QTest::newRow("genbank without its end") << kGenBank + "LOCUS       Z\nORIGIN\n 1 acgt\n"
                                                 << 2 << QStringLiteral("line 18:");
        QTest::newRow("stockholm without its end")
            << QByteArray("# STOCKHOLM 1.0\na MKV\n") << 0 << QStringLiteral("line 2:");
    }
    void damageNamesTheLineAndKeepsWhatCameBefore()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, kept);
        QFETCH(QString, line);
        const Outcome got = readText(text);
        QCOMPARE(got.result.status, FastaReader::Status::Damaged);
        QVERIFY2(got.result.error.startsWith(line), qPrintable(got.result.error));
        QCOMPARE(int(got.records.size()), kept);
    }

    void binaryContentIsNoFormat()
    {
        const Outcome got = readText(QByteArray("PK\x03\x04\x00\x00zipped", 12));
        QCOMPARE(got.result.status, FastaReader::Status::UnknownFormat);
        QVERIFY(got.result.error.contains(QLatin1String("\"PK")));
        QVERIFY(got.records.empty());
    }

    // A FASTQ file of four-line records is cut into pieces read side by side: the records,
    // the damage and its line are those of reading it on one thread.
    void fastqPiecesReadAsOneThread_data()
    {
        QTest::addColumn<QByteArray>("text");
        QByteArray reads;
        for (int i = 0; i < 3000; ++i) {
            // Quality lines that start with "@" and "+" as titles and "+" lines do.
            const QByteArray q = i % 3 ? "@+II" : "+@#I";
            reads += "@r" + QByteArray::number(i) + " x\nAC" + "GT" + "\n+\n" + q + "\n";
        }
        QTest::newRow("whole") << reads;
        QTest::newRow("quality short near the end")
            << reads + "@bad\nACGT\n+\nII\n@after\nA\n+\nI\n";
        QByteArray middle = reads;
        middle.insert(middle.indexOf("@r2000 "), "@cut\nACGT\n+\nIIIII\n");
        QTest::newRow("quality long in the middle") << middle;
        QTest::newRow("empty records counted") << reads + "@e\n+\n" + reads;
        QTest::newRow("ends before its + line") << reads + "@last\nACGT\n";
        // Wrapped records after a head of four-line ones, each followed by a four-line one:
        // the quality lines "@IIII", "ACGT", "+", "ACGT" read as a record of their own, so a
        // piece may be cut inside them; the read then goes on on one thread.
        QByteArray wrapped = reads;
        for (int i = 0; i < 2000; ++i)
            wrapped += "@w" + QByteArray::number(i) +
                       "\nACGTACG\nTACGTAC\n+\n@IIII\nACGT\n+\nACGT\n"
                       "@f" +
                       QByteArray::number(i) + "\nACGT\n+\nIIII\n";
        QTest::newRow("wrapped after four-line records") << wrapped;
        QTest::newRow("wrapped, then damaged") << wrapped + "@z\nAC\n+\nI\n";
    }
    void fastqPiecesReadAsOneThread()
    {
        QFETCH(QByteArray, text);
        FastaReader::Options one;
        one.threads = 1;
        FastaReader::Options many;
        many.threads = 3;
        many.chunkSize = 64; // pieces of a few records
        const Outcome a = readText(text, one);
        const Outcome b = readText(text, many);
        QCOMPARE(b.result.status, a.result.status);
        QCOMPARE(b.result.error, a.result.error);
        QCOMPARE(b.result.withoutSequence, a.result.withoutSequence);
        QCOMPARE(b.records.size(), a.records.size());
        for (size_t i = 0; i < a.records.size(); ++i) {
            QCOMPARE(b.records[i].name, a.records[i].name);
            QCOMPARE(b.records[i].sequence, a.records[i].sequence);
            QCOMPARE(b.records[i].quality, a.records[i].quality);
        }
    }

    void withoutDetectionEveryFileIsFasta()
    {
        FastaReader::Options options;
        options.detectFormat = false;
        const Outcome got = readText(kGenBank, options);
        QCOMPARE(got.result.format, SeqFormat::Fasta);
        QCOMPARE(got.records.size(), size_t(1)); // plain text: one unnamed record
    }
};

QTEST_GUILESS_MAIN(FastaReaderFormatsTest)
#include "fastareaderformatstest.moc"
