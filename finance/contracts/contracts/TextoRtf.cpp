/*
 * Turns RTF source into a QTextDocument and an edited document back into RTF. Reading is a single
 * pass: braces push and pop a formatting state, control words change the state on top, and text
 * goes in at a cursor with the state of that moment. Tables are opened, lengthened and left only
 * when the next text, paragraph or cell arrives, from counters that the table words keep. Writing
 * builds the body first, gathering fonts and colours on the way, and then puts their tables in
 * front of it.
 */
#include "TextoRtf.h"

#include "KyCodePage.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <vector>

namespace {

// The formatting in force inside one RTF group. It is copied whole when a group opens and dropped
// when the group closes, so in "{\b x} y" the y is as it was before the brace.
struct TEstado {
    bool Negrito = false;
    bool Italico = false;
    bool Sublinhado = false;
    int TamanhoMeio = 24; // half-points, as \fs writes them
    Qt::Alignment Alinhamento = Qt::AlignLeft;
    // Nested groups inherit this with the copied state, and closing the group that set it brings
    // the outer value back.
    bool Ignorar = false;
    bool NaTabela = false;
    int SaltoUnicode = 1;
};

// Serves one pass over one source, since the cursor, the open table and the counters are not reset
// by ler.
class TLeitor {
public:
    TLeitor(const QString& rtf, QTextDocument& doc) : m_rtf(rtf), m_cursor(&doc) {}

    void ler()
    {
        std::vector<TEstado> pilha{TEstado{}};
        qsizetype i = 0;
        const qsizetype n = m_rtf.size();
        int saltar = 0;
        while (i < n) {
            const QChar c = m_rtf[i];
            if (c == QLatin1Char('{')) {
                pilha.push_back(pilha.back());
                m_novoGrupo = true;
                ++i;
                continue;
            }
            if (c == QLatin1Char('}')) {
                // The bottom state stays, so a surplus closing brace cannot empty the stack that
                // back() reads next.
                if (pilha.size() > 1)
                    pilha.pop_back();
                m_novoGrupo = false;
                ++i;
                continue;
            }
            // Valid for this turn of the loop only, as a later push_back may move the states.
            TEstado& e = pilha.back();
            if (c == QLatin1Char('\\')) {
                // The new-group flag is cleared after the call, not before, because
                // palavraControle needs it to tell a destination at the start of its group from
                // the same word elsewhere.
                i = controle(i + 1, e, saltar);
                m_novoGrupo = false;
                continue;
            }
            m_novoGrupo = false;
            ++i;
            if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
                continue;
            if (saltar > 0) {
                --saltar;
                continue;
            }
            if (e.Ignorar)
                continue;
            texto(c == QLatin1Char('\t') ? QString(QLatin1Char('\t')) : QString(c), e);
        }
    }

private:
    // The control word or symbol after a backslash; returns where reading goes on.
    qsizetype controle(qsizetype i, TEstado& e, int& saltar)
    {
        const qsizetype n = m_rtf.size();
        if (i >= n)
            return i;
        const QChar c = m_rtf[i];
        if (!c.isLetter()) {
            if (c == QLatin1Char('\'') && i + 2 < n) {
                bool ok = false;
                const int byte = m_rtf.mid(i + 1, 2).toInt(&ok, 16);
                if (ok && !e.Ignorar) {
                    if (saltar > 0)
                        --saltar;
                    else
                        texto(Win1252ToString(QByteArray(1, char(byte))), e);
                }
                return i + 3;
            }
            if (c == QLatin1Char('*')) {
                e.Ignorar = true;
                return i + 1;
            }
            // "\~" is a no-break space, "\_" a hyphen, "\-" shows nothing, and a backslash before
            // a line break ends the paragraph. Other symbols, such as escaped braces and
            // backslashes, stand for themselves.
            if (!e.Ignorar) {
                if (c == QLatin1Char('~'))
                    texto(QString(QChar(0xA0)), e);
                else if (c == QLatin1Char('-') || c == QLatin1Char('_'))
                    texto(c == QLatin1Char('_') ? QStringLiteral("-") : QString(), e);
                else if (c == QLatin1Char('\n') || c == QLatin1Char('\r'))
                    paragrafo(e);
                else
                    texto(QString(c), e);
            }
            return i + 1;
        }
        // Splits word, number and delimiter: "\fs28 Texto" gives "fs" and 28, and reading resumes
        // at the T. Only ASCII letters belong to the word, so an accented letter right after it
        // stays text.
        qsizetype j = i;
        while (j < n && m_rtf[j].isLetter() && m_rtf[j].unicode() < 128)
            ++j;
        const QString palavra = m_rtf.mid(i, j - i);
        qsizetype k = j;
        if (k < n && (m_rtf[k] == QLatin1Char('-') || m_rtf[k].isDigit()))
            ++k;
        while (k < n && m_rtf[k].isDigit())
            ++k;
        bool temParametro = k > j;
        const int parametro = temParametro ? m_rtf.mid(j, k - j).toInt() : 0;
        // One space ends the control word and is swallowed; a second one would be text.
        if (k < n && m_rtf[k] == QLatin1Char(' '))
            ++k;
        palavraControle(palavra, temParametro, parametro, e, saltar);
        return k;
    }

    void palavraControle(const QString& p, bool temParametro, int parametro, TEstado& e, int& saltar)
    {
        static const QStringList destinosIgnorados = {
            QStringLiteral("fonttbl"),   QStringLiteral("colortbl"),     QStringLiteral("stylesheet"),
            QStringLiteral("info"),      QStringLiteral("pict"),         QStringLiteral("header"),
            QStringLiteral("footer"),    QStringLiteral("listtable"),    QStringLiteral("listoverridetable"),
            QStringLiteral("rsidtbl"),   QStringLiteral("generator"),    QStringLiteral("xmlnstbl"),
            QStringLiteral("themedata"), QStringLiteral("latentstyles"), QStringLiteral("datastore"),
        };
        // These words hide their content only as the first thing of a group; the closing brace
        // ends the hiding.
        if (m_novoGrupo && destinosIgnorados.contains(p)) {
            e.Ignorar = true;
            return;
        }
        // A switch without a number or with one other than 0 turns on, and 0 turns off: "\b" and
        // "\b1" start bold, "\b0" ends it.
        const bool liga = !temParametro || parametro != 0;
        if (p.compare(QLatin1String("par"), Qt::CaseInsensitive) == 0) {
            if (!e.Ignorar)
                paragrafo(e);
        } else if (p == QLatin1String("line")) {
            if (!e.Ignorar)
                texto(QString(QChar::LineSeparator), e);
        } else if (p == QLatin1String("tab")) {
            if (!e.Ignorar)
                texto(QStringLiteral("\t"), e);
        } else if (p == QLatin1String("b")) {
            e.Negrito = liga;
        } else if (p == QLatin1String("i")) {
            e.Italico = liga;
        } else if (p == QLatin1String("ul")) {
            e.Sublinhado = liga;
        } else if (p == QLatin1String("ulnone")) {
            e.Sublinhado = false;
        } else if (p == QLatin1String("fs") && temParametro && parametro > 0) {
            e.TamanhoMeio = parametro;
        } else if (p == QLatin1String("plain")) {
            e.Negrito = e.Italico = e.Sublinhado = false;
            e.TamanhoMeio = 24;
        } else if (p == QLatin1String("pard")) {
            e.Alinhamento = Qt::AlignLeft;
            // Only the state changes here; the table itself is left when the next text or
            // paragraph finds this false.
            e.NaTabela = false;
        } else if (p == QLatin1String("ql")) {
            e.Alinhamento = Qt::AlignLeft;
        } else if (p == QLatin1String("qr")) {
            e.Alinhamento = Qt::AlignRight;
        } else if (p == QLatin1String("qc")) {
            e.Alinhamento = Qt::AlignHCenter;
        } else if (p == QLatin1String("qj")) {
            e.Alinhamento = Qt::AlignJustify;
        } else if (p == QLatin1String("uc") && temParametro) {
            e.SaltoUnicode = parametro;
        } else if (p == QLatin1String("u") && temParametro) {
            // The number is a signed 16-bit value, so codes above 32767 come negative: -4051 +
            // 65536 = 61485, which is U+F02D.
            if (!e.Ignorar)
                texto(QString(QChar(char16_t(parametro < 0 ? parametro + 65536 : parametro))), e);
            // Set in ignored groups too, so that the replacement characters are consumed there as
            // well.
            saltar = e.SaltoUnicode;
        } else if (p == QLatin1String("trowd")) {
            // A row definition starts counting again and each \cellx adds a column, so the count
            // must be complete before the row's first content opens the table or adds the row.
            m_colunasLinha = 0;
        } else if (p == QLatin1String("cellx")) {
            ++m_colunasLinha;
        } else if (p == QLatin1String("intbl")) {
            e.NaTabela = true;
        } else if (p == QLatin1String("cell")) {
            if (!e.Ignorar)
                celula(e);
        } else if (p == QLatin1String("row")) {
            if (!e.Ignorar)
                linha();
        }
    }

    QTextCharFormat formato(const TEstado& e) const
    {
        QTextCharFormat f;
        f.setFontWeight(e.Negrito ? QFont::Bold : QFont::Normal);
        f.setFontItalic(e.Italico);
        f.setFontUnderline(e.Sublinhado);
        f.setFontPointSize(e.TamanhoMeio / 2.0);
        return f;
    }

    // Applies to the block the cursor stands in, so it must run after the steps that may move the
    // cursor into or out of a table.
    void alinhar(const TEstado& e)
    {
        QTextBlockFormat b = m_cursor.blockFormat();
        if (b.alignment() != e.Alinhamento) {
            b.setAlignment(e.Alinhamento);
            m_cursor.setBlockFormat(b);
        }
    }

    // Brings the cursor in line with the state: opens a table of one row at the first content
    // marked as in a table, and leaves it at the first content that is not. A row without \cellx
    // still gets one column.
    void entrarNaTabela(const TEstado& e)
    {
        if (e.NaTabela && !m_tabela) {
            const int colunas = std::max(m_colunasLinha, 1);
            QTextTableFormat f;
            f.setBorder(1);
            f.setCellPadding(2);
            f.setCellSpacing(0);
            m_tabela = m_cursor.insertTable(1, colunas, f);
            m_linha = 0;
            m_coluna = 0;
            m_cursor = m_tabela->cellAt(0, 0).firstCursorPosition();
        } else if (!e.NaTabela && m_tabela) {
            sairDaTabela();
        }
    }

    void sairDaTabela()
    {
        // From the last cell, the next block is the one after the table, where the text goes on.
        m_cursor = m_tabela->lastCursorPosition();
        m_cursor.movePosition(QTextCursor::NextBlock);
        m_tabela = nullptr;
        // Otherwise a row closed in this table would add an unwanted row at the start of the next
        // one.
        m_linhaFechada = false;
    }

    // A row closed by \row gives way to the next one at the first thing of that row.
    void abrirLinha()
    {
        if (!m_tabela || !m_linhaFechada)
            return;
        m_tabela->appendRows(1);
        // The table grows to its widest row: with 2 columns and a row defining 3, one is added. A
        // narrower row leaves its last cells empty.
        if (m_tabela->columns() < m_colunasLinha)
            m_tabela->appendColumns(m_colunasLinha - m_tabela->columns());
        ++m_linha;
        m_coluna = 0;
        m_linhaFechada = false;
        m_cursor = m_tabela->cellAt(m_linha, 0).firstCursorPosition();
    }

    void texto(const QString& t, const TEstado& e)
    {
        if (t.isEmpty())
            return;
        // The order matters: the table and then the row settle where the cursor is, and only then
        // is the block there aligned and written to.
        entrarNaTabela(e);
        abrirLinha();
        alinhar(e);
        m_cursor.insertText(t, formato(e));
    }

    void paragrafo(const TEstado& e)
    {
        entrarNaTabela(e);
        abrirLinha();
        alinhar(e);
        // The new block starts with a plain format; its alignment comes from the state when its
        // own content arrives.
        m_cursor.insertBlock(QTextBlockFormat(), formato(e));
    }

    void celula(const TEstado& e)
    {
        entrarNaTabela(e);
        if (!m_tabela)
            return;
        abrirLinha();
        // A \cell ends the current cell. With 2 columns the first moves the cursor to column 1,
        // while the second makes the count 2 and leaves the cursor in place until \row.
        ++m_coluna;
        if (m_coluna < m_tabela->columns())
            m_cursor = m_tabela->cellAt(m_linha, m_coluna).firstCursorPosition();
    }

    void linha()
    {
        // Only marks the row as finished; adding the next one here would leave an empty row at the
        // end of each table.
        if (m_tabela)
            m_linhaFechada = true;
    }

    // A reference, so the source text must outlive the reader.
    const QString& m_rtf;
    QTextCursor m_cursor;
    // Owned by the document; null while the cursor is outside a table.
    QTextTable* m_tabela = nullptr;
    int m_colunasLinha = 0;
    int m_linha = 0;
    int m_coluna = 0;
    bool m_linhaFechada = false;
    bool m_novoGrupo = false;
};

} // namespace

bool EhRtf(const QString& Texto)
{
    return Texto.trimmed().startsWith(QLatin1String("{\\rtf"));
}

void LerRtf(const QString& Rtf, QTextDocument& Documento)
{
    Documento.clear();
    if (!EhRtf(Rtf)) {
        Documento.setPlainText(Rtf);
        return;
    }
    TLeitor(Rtf, Documento).ler();
}

QString TextoRtf(const QString& Rtf)
{
    QTextDocument d;
    LerRtf(Rtf, d);
    // Soft breaks from \line also come out as "\n", so the result does not tell them from
    // paragraph ends.
    return d.toPlainText();
}

QString EscaparRtf(const QString& Texto)
{
    QString r;
    r.reserve(Texto.size() + 16);
    for (qsizetype i = 0; i < Texto.size(); ++i) {
        const QChar c = Texto[i];
        const char16_t u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            r += QLatin1Char('\\');
            r += c;
        } else if (u == '\t') {
            // The trailing space ends the control word; without it a tab before "b" would read as
            // "\tabb".
            r += QLatin1String("\\tab ");
        } else if (u == '\r' || u == '\n') {
            // A CR LF pair counts as one break.
            if (u == '\r' && i + 1 < Texto.size() && Texto[i + 1] == QLatin1Char('\n'))
                ++i;
            r += QLatin1String("\\line ");
        } else if (u < 0x80) {
            r += c;
        } else {
            const QByteArray b = StringToWin1252(QString(c));
            if (b.size() == 1 && b[0] != '?')
                r += QStringLiteral("\\'%1").arg(uchar(b[0]), 2, 16, QLatin1Char('0'));
            else
                r += QStringLiteral("\\u%1?").arg(int(qint16(u)));
        }
    }
    return r;
}

namespace textoRtf {

// The run's text with its merge fields kept as written and the rest escaped.
QString escaparComMarcadores(const QString& Texto)
{
    QString r;
    qsizetype i = 0;
    while (i < Texto.size()) {
        const qsizetype abre = Texto.indexOf(QLatin1String("<<<"), i);
        const qsizetype fecha = abre < 0 ? -1 : Texto.indexOf(QLatin1String(">>>"), abre + 3);
        // An opening mark without its closing one is ordinary text, escaped to the end.
        if (abre < 0 || fecha < 0) {
            r += EscaparRtf(Texto.mid(i));
            break;
        }
        r += EscaparRtf(Texto.mid(i, abre - i));
        QString nome = Texto.mid(abre, fecha + 3 - abre);
        // Backslashes are doubled first; done later, this would also double the ones just added
        // before the braces.
        nome.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
            .replace(QLatin1Char('{'), QLatin1String("\\{"))
            .replace(QLatin1Char('}'), QLatin1String("\\}"));
        r += nome;
        i = fecha + 3;
    }
    return r;
}

} // namespace textoRtf

QString EscreverRtf(const QTextDocument& Documento)
{
    // Filled while the body is written, as a run's \f and \cf numbers are positions in these
    // lists.
    QStringList fontes;
    QList<QColor> cores;
    QString corpo;
    for (QTextBlock b = Documento.begin(); b.isValid(); b = b.next()) {
        // The empty block a final paragraph mark leaves is that mark itself.
        if (!b.next().isValid() && b.length() <= 1 && b != Documento.begin())
            break;
        const Qt::Alignment a = b.blockFormat().alignment();
        corpo += QLatin1String("\\pard");
        corpo += (a & Qt::AlignHCenter)   ? QLatin1String("\\qc")
                 : (a & Qt::AlignRight)   ? QLatin1String("\\qr")
                 : (a & Qt::AlignJustify) ? QLatin1String("\\qj")
                                          : QLatin1String("\\ql");
        for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (!f.isValid())
                continue;
            const QTextCharFormat c = f.charFormat();
            QString fonte = c.fontFamilies().toStringList().value(0);
            if (fonte.isEmpty())
                fonte = QStringLiteral("Times New Roman");
            if (!fontes.contains(fonte))
                fontes << fonte;
            // Colour 0 is the reader's default, used for black or no colour. The table written
            // below opens with an empty entry, so the first colour listed is number 1.
            int cor = 0;
            if (c.foreground().style() != Qt::NoBrush && c.foreground().color() != QColor(Qt::black)) {
                if (!cores.contains(c.foreground().color()))
                    cores << c.foreground().color();
                cor = int(cores.indexOf(c.foreground().color())) + 1;
            }
            const double pontos = c.fontPointSize() > 0 ? c.fontPointSize() : 12;
            // Each run is a group of its own, so its formatting ends with it. Sizes go out in
            // half-points: 10.5 points as \fs21.
            corpo += QStringLiteral("{\\f%1\\fs%2\\cf%3").arg(fontes.indexOf(fonte)).arg(qRound(pontos * 2)).arg(cor);
            if (c.fontWeight() >= QFont::Bold)
                corpo += QLatin1String("\\b");
            if (c.fontItalic())
                corpo += QLatin1String("\\i");
            if (c.fontUnderline())
                corpo += QLatin1String("\\ul");
            // A soft break is held as a line separator; turned into "\n", it is escaped to \line.
            corpo += QLatin1Char(' ')
                     + textoRtf::escaparComMarcadores(f.text().replace(QChar::LineSeparator, QLatin1Char('\n')))
                     + QLatin1Char('}');
        }
        corpo += QLatin1String("\\par\r\n");
    }
    QString r = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl");
    for (qsizetype i = 0; i < fontes.size(); ++i)
        r += QStringLiteral("{\\f%1 %2;}").arg(i).arg(EscaparRtf(fontes[i]));
    // \deff0 refers to font 0, so the table needs an entry even when the document has no text.
    if (fontes.isEmpty())
        r += QStringLiteral("{\\f0 Times New Roman;}");
    r += QStringLiteral("}{\\colortbl;");
    for (const QColor& c : cores)
        r += QStringLiteral("\\red%1\\green%2\\blue%3;").arg(c.red()).arg(c.green()).arg(c.blue());
    r += QStringLiteral("}\r\n") + corpo + QLatin1Char('}');
    return r;
}
