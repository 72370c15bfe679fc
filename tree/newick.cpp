// The Newick reader walks the text once with a stack of open clades; the writer walks the
// tree once. Neither recurses, so a ladder of ten thousand leaves is read like a star.
#include "tree/newick.h"

#include <QLocale>

namespace seqdock
{

namespace
{
// Turns Newick text into a PhyloTree and back. run() looks at one character at a time and keeps a
// current node: "(" goes down to a new child, "," to a new sibling, ")" back to the parent, while
// labels, lengths and comments are stored on the node they follow. The read helpers share m_pos
// and move it past what they took. The writer asks isLabelEnd() which names need quotes, so a
// character added there changes reading and writing together.
bool isLabelEnd(QChar c)
{
    return c.isSpace() || c == u'(' || c == u')' || c == u'[' || c == u']' || c == u'\'' ||
           c == u':' || c == u';' || c == u',';
}

class NewickParser
{
public:
    explicit NewickParser(QStringView text) : m_text(text) {}
    NewickRead run();

private:
    NewickRead fail(qsizetype at, const QString &what) const;
    void skipBlanks();
    // Reads a comment at m_pos into the current node; false when it is not closed.
    bool readComment(TreeNode &node);
    std::optional<QString> readQuoted();
    QString readUnquoted();
    std::optional<double> readNumber();

    // A view, not a copy: the caller's text must outlive the parser.
    QStringView m_text;
    qsizetype m_pos = 0;
    PhyloTree m_tree;
};

NewickRead NewickParser::fail(qsizetype at, const QString &what) const
{
    NewickRead r;
    r.line = 1;
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i < at && i < m_text.size(); ++i)
        if (m_text[i] == u'\n') {
            ++r.line;
            lineStart = i + 1;
        }
    r.column = at - lineStart + 1;
    r.error = QStringLiteral("Line %1, character %2: %3").arg(r.line).arg(r.column).arg(what);
    return r;
}

void NewickParser::skipBlanks()
{
    while (m_pos < m_text.size() && m_text[m_pos].isSpace())
        ++m_pos;
}

bool NewickParser::readComment(TreeNode &node)
{
    // The first "]" ends the comment; brackets inside it do not nest.
    const qsizetype end = m_text.indexOf(u']', m_pos);
    if (end < 0)
        return false;
    // Two comments on a node, "[a][b]", are held as "a][b", so writeNode()'s outer brackets give
    // both back.
    if (!node.comment.isEmpty())
        node.comment += QStringLiteral("][");
    node.comment += m_text.mid(m_pos + 1, end - m_pos - 1);
    m_pos = end + 1;
    return true;
}

// Starts on the opening quote and moves m_pos only when the closing one is found. A doubled quote
// stands for one, so 'it''s' gives it's.
std::optional<QString> NewickParser::readQuoted()
{
    QString out;
    for (qsizetype i = m_pos + 1; i < m_text.size(); ++i) {
        if (m_text[i] != u'\'') {
            out += m_text[i];
            continue;
        }
        if (i + 1 < m_text.size() && m_text[i + 1] == u'\'') {
            out += u'\'';
            ++i;
            continue;
        }
        m_pos = i + 1;
        return out;
    }
    return std::nullopt;
}

QString NewickParser::readUnquoted()
{
    const qsizetype start = m_pos;
    while (m_pos < m_text.size() && !isLabelEnd(m_text[m_pos]))
        ++m_pos;
    return m_text.mid(start, m_pos - start).toString();
}

std::optional<double> NewickParser::readNumber()
{
    const qsizetype start = m_pos;
    while (m_pos < m_text.size() && !isLabelEnd(m_text[m_pos]))
        ++m_pos;
    bool ok = false;
    const double v = m_text.mid(start, m_pos - start).toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

NewickRead NewickParser::run()
{
    skipBlanks();
    if (m_pos >= m_text.size())
        return fail(m_pos, QStringLiteral("there is no tree"));
    // The root exists before anything is read, so "a;" is a tree of one node.
    int current = m_tree.addNode(-1);
    QVector<qsizetype> opened; // where each open clade's "(" stands
    // After a label or length only these may follow; a second label is damage.
    bool labelled = false, lengthened = false;
    while (true) {
        skipBlanks();
        if (m_pos >= m_text.size())
            break;
        const QChar c = m_text[m_pos];
        TreeNode &node = m_tree.node(current);
        // Comments leave both flags alone, so one may stand between a label and its length.
        if (c == u'[') {
            if (!readComment(node))
                return fail(m_pos, QStringLiteral("the comment is not closed with \"]\""));
            continue;
        }
        if (c == u'(') {
            // Children here mean that this clade is already closed, as at the second "(" of
            // "(a)(b)".
            if (labelled || lengthened || !node.children.isEmpty())
                return fail(m_pos, QStringLiteral("\"(\" where \",\" or \")\" was expected"));
            opened.append(m_pos++);
            current = m_tree.addNode(current);
            continue;
        }
        if (c == u',' || c == u')') {
            if (opened.isEmpty())
                return fail(m_pos, c == u',' ? QStringLiteral("\",\" outside any brackets")
                                             : QStringLiteral("\")\" without a matching \"(\""));
            // The parent is taken before addNode(), which may move the nodes and leave the
            // reference dangling. The flags start afresh because a closed clade may carry a label
            // and length of its own.
            current = node.parent;
            labelled = lengthened = false;
            if (c == u',')
                current = m_tree.addNode(current);
            else
                opened.removeLast();
            ++m_pos;
            continue;
        }
        if (c == u';') {
            if (!opened.isEmpty())
                return fail(opened.last(), QStringLiteral("\"(\" is never closed"));
            ++m_pos;
            break;
        }
        if (c == u']')
            return fail(m_pos, QStringLiteral("\"]\" without a matching \"[\""));
        if (c == u':') {
            if (lengthened)
                return fail(m_pos, QStringLiteral("a second branch length"));
            // readNumber() moves m_pos even when it fails, so the place of the colon is kept for
            // the message.
            const qsizetype at = m_pos++;
            skipBlanks();
            const auto v = readNumber();
            if (!v)
                return fail(at + 1, QStringLiteral("the branch length is not a number"));
            node.length = *v;
            node.hasLength = true;
            lengthened = true;
            continue;
        }
        if (labelled || lengthened)
            return fail(m_pos, QStringLiteral("a label where \",\", \")\" or \";\" was expected"));
        if (c == u'\'') {
            const qsizetype at = m_pos;
            const auto q = readQuoted();
            if (!q)
                return fail(at, QStringLiteral("the quoted name is not closed with \"'\""));
            node.name = *q;
        } else {
            // The other characters that end a label were dealt with above, so at least one
            // character is read here and the loop moves on.
            node.name = readUnquoted();
        }
        labelled = true;
        // A node with children has had its brackets closed, so its label comes after them: in
        // "(a,b)95" the 95 becomes the support and the name stays empty. A leaf called 95 keeps
        // its name.
        if (!node.children.isEmpty()) {
            bool number = false;
            const double v = node.name.toDouble(&number);
            if (number) {
                node.support = v;
                node.name.clear();
            }
        }
    }
    // The text may end without ";", so open brackets are checked here as well.
    if (!opened.isEmpty())
        return fail(opened.last(), QStringLiteral("\"(\" is never closed"));
    NewickRead r;
    r.tree = std::move(m_tree);
    return r;
}

QString number(double v)
{
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}

// Quotes a name that readUnquoted() would cut short, doubling the quotes inside it as readQuoted()
// expects.
QString label(const QString &name)
{
    bool plain = !name.isEmpty();
    for (QChar c : name)
        if (isLabelEnd(c))
            plain = false;
    if (plain || name.isEmpty())
        return name;
    QString q = name;
    q.replace(u'\'', QStringLiteral("''"));
    return u'\'' + q + u'\'';
}

// Label and support share one place in the format, so a name wins over a support when a node has
// both.
void writeNode(QString &out, const TreeNode &n)
{
    if (!n.name.isEmpty())
        out += label(n.name);
    else if (n.support)
        out += number(*n.support);
    if (!n.comment.isEmpty())
        out += u'[' + n.comment + u']';
    if (n.hasLength)
        out += u':' + number(n.length);
}
} // namespace

NewickRead readNewick(QStringView text)
{
    return NewickParser(text).run();
}

QString writeNewick(const PhyloTree &tree)
{
    QString out;
    if (tree.isEmpty())
        return QStringLiteral(";\n");
    // Each stack entry is a node to open, or (negative) a node to close.
    QVector<int> stack{0};
    // Counts the children already visited, so a clade is met at the top of the stack once before
    // each child and once more to close. For "(a,b)" the root sees 0 and writes "(", sees 1 and
    // writes ",", then sees 2 and writes ")" with its own label.
    QVector<int> nextChild(tree.nodeCount(), 0);
    while (!stack.isEmpty()) {
        const int n = stack.last();
        const TreeNode &node = tree.node(n);
        int &k = nextChild[n];
        if (node.isLeaf()) {
            writeNode(out, node);
            stack.removeLast();
            continue;
        }
        if (k == 0)
            out += u'(';
        else if (k < node.children.size())
            out += u',';
        if (k < node.children.size()) {
            stack.append(node.children[k++]);
            continue;
        }
        out += u')';
        writeNode(out, node);
        stack.removeLast();
    }
    out += QStringLiteral(";\n");
    return out;
}

} // namespace seqdock
