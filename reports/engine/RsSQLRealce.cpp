/*
 * Colours SQL text line by line and offers a completion list of words and templates in the editor.
 * RsTrechosSQL cuts a line into typed stretches and carries an open comment or quote to the next
 * line through its state argument; TRsRealceSQL stores that state on each text block and applies
 * the formats. TRsEditorSQL fills one completer with either the words or the template names, and
 * remembers which, so that Completar knows whether to insert the choice or the template behind it.
 * Scanner and editor share one rule for what belongs to a name, and the word lists serve both the
 * colouring and the completion.
 */
#include "RsSQLRealce.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QKeyEvent>
#include <QScrollBar>
#include <QSet>
#include <QStringListModel>
#include <QTextBlock>

#include <algorithm>

namespace {

const QColor CorMarinhoSQL(0, 0, 128);
const QColor CorAzulSQL(0, 0, 255);

// Accented letters and digits count too. The scanner and PalavraAntesDoCursor both depend on this
// rule, so a change alters the colouring and the part of a word that completion replaces.
bool letraDeNomeSQL(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

const QSet<QString>& conjuntoComandosSQL()
{
    // Both iterators must come from the same list, which holds because RsComandosSQL returns a
    // reference to one static object. The entries are in upper case, so a word must be raised
    // before it is looked up.
    static const QSet<QString> r(RsComandosSQL().begin(), RsComandosSQL().end());
    return r;
}

const QSet<QString>& conjuntoReservadasSQL()
{
    static const QSet<QString> r(RsReservadasSQL().begin(), RsReservadasSQL().end());
    return r;
}

// The end of a quoted stretch that starts (after its opening quote) at `i`: the index after the
// closing quote, or -1 when the line ends inside it. A backslash escapes the next character and
// a doubled quote stands for one.
int fimCitadoSQL(const QString& linha, int i, QChar aspa, bool barraEscapa)
{
    const int n = int(linha.size());
    while (i < n) {
        const QChar c = linha[i];
        // The jump may pass the end when the backslash is the last character; the loop then stops
        // and the stretch counts as open.
        if (barraEscapa && c == QLatin1Char('\\')) {
            i += 2;
            continue;
        }
        if (c == aspa) {
            // Tested before the closing quote is accepted. For it''s' from index 0, the pair at 2
            // and 3 is skipped and the quote at 5 closes, giving 6.
            if (i + 1 < n && linha[i + 1] == aspa) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return -1;
}

} // namespace

const QStringList& RsComandosSQL()
{
    // The literals join into one text, so each piece but the last must end in a blank, or two
    // words would fuse. A double blank would add an empty entry.
    static const QStringList r =
        QStringLiteral(
            "ALTER ANALYZE BEGIN CALL COMMIT CREATE DEALLOCATE DECLARE DELETE DESCRIBE DO DROP EXECUTE EXPLAIN "
            "FLUSH GRANT HANDLER INSERT KILL LOAD LOCK OPTIMIZE PREPARE RENAME REPAIR REPLACE REVOKE ROLLBACK "
            "SAVEPOINT SELECT SET SHOW START TRUNCATE UNLOCK UPDATE USE WITH")
            .split(QLatin1Char(' '));
    return r;
}

const QStringList& RsReservadasSQL()
{
    // The server's reserved words, less the statement words above.
    static const QStringList r =
        QStringLiteral(
            "ACCESSIBLE ADD ALL AND AS ASC ASENSITIVE BEFORE BETWEEN BIGINT BINARY BLOB BOTH BY CASCADE CASE "
            "CHANGE CHAR CHARACTER CHECK COLLATE COLUMN CONDITION CONSTRAINT CONTINUE CONVERT CROSS CURRENT_DATE "
            "CURRENT_TIME CURRENT_TIMESTAMP CURRENT_USER CURSOR DATABASE DATABASES DAY_HOUR DAY_MICROSECOND "
            "DAY_MINUTE DAY_SECOND DEC DECIMAL DEFAULT DELAYED DESC DETERMINISTIC DISTINCT DISTINCTROW DIV DOUBLE "
            "DUAL EACH ELSE ELSEIF ENCLOSED ESCAPED EXCEPT EXISTS EXIT FALSE FETCH FLOAT FOR FORCE FOREIGN FROM "
            "FULLTEXT GROUP HAVING HIGH_PRIORITY HOUR_MICROSECOND HOUR_MINUTE HOUR_SECOND IF IGNORE IN INDEX "
            "INFILE INNER INOUT INSENSITIVE INT INTEGER INTERSECT INTERVAL INTO IS ITERATE JOIN KEY KEYS LEADING "
            "LEAVE LEFT LIKE LIMIT LINEAR LINES LOCALTIME LOCALTIMESTAMP LONG LONGBLOB LONGTEXT LOOP LOW_PRIORITY "
            "MATCH MEDIUMBLOB MEDIUMINT MEDIUMTEXT MINUTE_MICROSECOND MINUTE_SECOND MOD MODIFIES NATURAL NOT "
            "NO_WRITE_TO_BINLOG NULL NUMERIC ON OPTION OPTIONALLY OR ORDER OUT OUTER OUTFILE OVER PARTITION "
            "PRECISION PRIMARY PROCEDURE PURGE RANGE READ READS REAL RECURSIVE REFERENCES REGEXP RELEASE REQUIRE "
            "RESTRICT RETURN RETURNING RIGHT RLIKE ROWS SCHEMA SCHEMAS SECOND_MICROSECOND SENSITIVE SEPARATOR "
            "SMALLINT SPATIAL SPECIFIC SQL SQLEXCEPTION SQLSTATE SQLWARNING SQL_BIG_RESULT SQL_CALC_FOUND_ROWS "
            "SQL_SMALL_RESULT SSL STARTING STRAIGHT_JOIN TABLE TERMINATED THEN TINYBLOB TINYINT TINYTEXT TO "
            "TRAILING TRIGGER TRUE UNDO UNION UNIQUE UNSIGNED USAGE USING UTC_DATE UTC_TIME UTC_TIMESTAMP VALUES "
            "VARBINARY VARCHAR VARCHARACTER VARYING WHEN WHERE WHILE WINDOW WRITE XOR YEAR_MONTH ZEROFILL")
            .split(QLatin1Char(' '));
    return r;
}

const QStringList& RsPalavrasSQL()
{
    static const QStringList r = [] {
        // Joined without removing duplicates: a word put in both lists would show twice in the
        // completion. The sum is a new list, so sorting leaves the two sources as they are.
        QStringList todas = RsComandosSQL() + RsReservadasSQL();
        std::sort(todas.begin(), todas.end());
        return todas;
    }();
    return r;
}

const std::vector<TRsModeloSQL>& RsModelosSQL()
{
    // The bar marks where the cursor goes after insertion; Completar removes it, so a template
    // cannot contain a bar as text of its own.
    static const std::vector<TRsModeloSQL> r = {
        {QStringLiteral("Select"), QStringLiteral("SELECT |\nFROM ")},
        {QStringLiteral("Where"), QStringLiteral("WHERE |")},
    };
    return r;
}

// On entry estado tells what the line before left open; on return it tells what this line leaves
// open, so lines must be scanned in order. The stretches come out in ascending order without
// overlap. Plain names, quoted names, blanks and operators yield none.
std::vector<TRsTrechoSQL> RsTrechosSQL(const QString& linha, int& estado)
{
    using T = TRsTipoTrechoSQL;
    std::vector<TRsTrechoSQL> trechos;
    const int n = int(linha.size());
    int i = 0;
    // Drops empty stretches, such as the one an empty line inside an open comment would give.
    auto trecho = [&](int inicio, int fim, T tipo) {
        if (fim > inicio)
            trechos.push_back({inicio, fim - inicio, tipo});
    };

    // A stretch left open by the line before goes on here.
    if (estado != elNormal) {
        int fim = -1;
        if (estado == elComentario) {
            const qsizetype j = linha.indexOf(QLatin1String("*/"));
            fim = j < 0 ? -1 : int(j) + 2;
        } else {
            const QChar aspa = estado == elTextoSimples ? QLatin1Char('\'')
                               : estado == elTextoDuplo ? QLatin1Char('"')
                                                        : QLatin1Char('`');
            // Starts at 0 because the opening quote is on an earlier line. In a backquoted name
            // the backslash is an ordinary character.
            fim = fimCitadoSQL(linha, 0, aspa, estado != elNomeCitado);
        }
        const int ate = fim < 0 ? n : fim;
        if (estado != elNomeCitado)
            trecho(0, ate, estado == elComentario ? T::Comentario : T::Texto);
        // Without a closing mark the state stays as it was and i becomes n, so the main loop is
        // skipped and the next line continues the stretch.
        if (fim >= 0)
            estado = elNormal;
        i = ate;
    }
    while (i < n) {
        const QChar c = linha[i];
        // At the end of the line this is a null character, which equals none of the marks tested
        // below.
        const QChar prox = i + 1 < n ? linha[i + 1] : QChar();
        // "--" opens a comment only when a blank or the end of the line follows it.
        const bool tracos = c == QLatin1Char('-') && prox == QLatin1Char('-') && (i + 2 >= n || linha[i + 2].isSpace());
        if (tracos || c == QLatin1Char('#')) {
            trecho(i, n, T::Comentario);
            i = n;
        } else if (c == QLatin1Char('/') && prox == QLatin1Char('*')) {
            const qsizetype j = linha.indexOf(QLatin1String("*/"), i + 2);
            const int fim = j < 0 ? n : int(j) + 2;
            trecho(i, fim, T::Comentario);
            if (j < 0)
                estado = elComentario;
            i = fim;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            // A backquoted name gets no colour but is still consumed whole, so a key word, a "#"
            // or another quote within it is not taken for what it would mean outside.
            const int j = fimCitadoSQL(linha, i + 1, c, c != QLatin1Char('`'));
            const int fim = j < 0 ? n : j;
            if (c != QLatin1Char('`'))
                trecho(i, fim, T::Texto);
            if (j < 0)
                estado = c == QLatin1Char('\'') ? elTextoSimples : c == QLatin1Char('"') ? elTextoDuplo : elNomeCitado;
            i = fim;
        } else if (c == QLatin1Char(':') || c == QLatin1Char('@') || c == QLatin1Char('.')) {
            // A parameter, a variable or a qualified name: the name after it is no key word.
            ++i;
            // The extra "@" lets "@@name" pass in one go. In "t.order" or ":from" the word is
            // skipped here and so never reaches the key word lookup.
            while (i < n && (letraDeNomeSQL(linha[i]) || linha[i] == QLatin1Char('@')))
                ++i;
        } else if (c.isDigit()) {
            int fim = i;
            while (fim < n && (linha[fim].isDigit() || linha[fim] == QLatin1Char('.')))
                ++fim;
            // Decides only after the digits are read: "12.5" is a number of four characters, while
            // "2via" is a name and gets no stretch.
            if (fim < n && letraDeNomeSQL(linha[fim])) {
                // A name that begins with digits.
                while (fim < n && letraDeNomeSQL(linha[fim]))
                    ++fim;
            } else {
                trecho(i, fim, T::Numero);
            }
            i = fim;
        } else if (letraDeNomeSQL(c)) {
            int fim = i;
            while (fim < n && letraDeNomeSQL(linha[fim]))
                ++fim;
            // The whole word is taken before the lookup, so "selected" does not match SELECT. Only
            // this copy is raised to upper case; the stretch keeps the positions of the original
            // text.
            const QString palavra = linha.mid(i, fim - i).toUpper();
            if (conjuntoComandosSQL().contains(palavra))
                trecho(i, fim, T::Comando);
            else if (conjuntoReservadasSQL().contains(palavra))
                trecho(i, fim, T::Reservada);
            i = fim;
        } else {
            ++i;
        }
    }
    return trechos;
}

// ---- TRsRealceSQL ----

TRsRealceSQL::TRsRealceSQL(QTextDocument* documento) : QSyntaxHighlighter(documento)
{
    using T = TRsTipoTrechoSQL;
    // The formats are indexed by the stretch type, just as highlightBlock reads them, so each type
    // must remain a valid index into FFormatos.
    QTextCharFormat& comentario = FFormatos[int(T::Comentario)];
    comentario.setForeground(CorMarinhoSQL);
    comentario.setFontItalic(true);
    FFormatos[int(T::Numero)].setForeground(CorMarinhoSQL);
    FFormatos[int(T::Texto)].setForeground(CorAzulSQL);
    QTextCharFormat& reservada = FFormatos[int(T::Reservada)];
    reservada.setForeground(CorAzulSQL);
    reservada.setFontWeight(QFont::Bold);
    // No colour is set, so statement words keep the editor's text colour and stand out by weight
    // alone.
    FFormatos[int(T::Comando)].setFontWeight(QFont::Bold);
}

void TRsRealceSQL::highlightBlock(const QString& text)
{
    // Qt gives -1 when there is no block before or it has no state yet, and that counts as normal.
    int estado = previousBlockState() < 0 ? elNormal : previousBlockState();
    for (const TRsTrechoSQL& t : RsTrechosSQL(text, estado))
        setFormat(t.Inicio, t.Tamanho, FFormatos[int(t.Tipo)]);
    setCurrentBlockState(estado);
}

// ---- TRsEditorSQL ----

TRsEditorSQL::TRsEditorSQL(QWidget* parent)
    : QPlainTextEdit(parent), FRealce(new TRsRealceSQL(document())), FCompleter(new QCompleter(this)),
      FLista(new QStringListModel(this))
{
    QFont fonte(QStringLiteral("Courier New"));
    fonte.setStyleHint(QFont::Monospace);
    fonte.setPointSize(10);
    setFont(fonte);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setTabChangesFocus(false);

    FCompleter->setModel(FLista);
    FCompleter->setWidget(this);
    FCompleter->setCompletionMode(QCompleter::PopupCompletion);
    FCompleter->setCaseSensitivity(Qt::CaseInsensitive);
    // The completer shows the entries in the order of the model: words as sorted by RsPalavrasSQL,
    // templates as listed.
    FCompleter->setModelSorting(QCompleter::UnsortedModel);
    // The signal also exists with a model index, so the text overload is chosen explicitly. A
    // completer attached by setWidget inserts nothing itself; Completar does that.
    connect(FCompleter, qOverload<const QString&>(&QCompleter::activated), this,
            [this](const QString& escolha) { Completar(escolha); });
}

// Looks only to the left and never leaves the line: with the cursor between "sel" and "ect" the
// result is "sel". After a blank or at the start of a line it is empty.
QString TRsEditorSQL::PalavraAntesDoCursor() const
{
    const QTextCursor cursor = textCursor();
    const QString bloco = cursor.block().text();
    int inicio = cursor.positionInBlock();
    const int fim = inicio;
    while (inicio > 0 && letraDeNomeSQL(bloco[inicio - 1]))
        --inicio;
    return bloco.mid(inicio, fim - inicio);
}

void TRsEditorSQL::MostrarPalavras()
{
    Mostrar(TModo::Palavras);
}

void TRsEditorSQL::MostrarModelos()
{
    Mostrar(TModo::Modelos);
}

void TRsEditorSQL::Mostrar(TModo modo)
{
    // Kept for Completar, which receives only the chosen text and could not otherwise tell a word
    // from a template name.
    FModo = modo;
    QStringList itens;
    if (modo == TModo::Palavras) {
        itens = RsPalavrasSQL();
    } else {
        for (const TRsModeloSQL& m : RsModelosSQL())
            itens << m.Nome;
    }
    // Setting the list resets the model, so this is done only when the contents change.
    if (FLista->stringList() != itens)
        FLista->setStringList(itens);
    // An empty prefix matches everything, so the full list opens when the cursor does not follow a
    // word.
    FCompleter->setCompletionPrefix(PalavraAntesDoCursor());
    // A list left open by an earlier call must go too when nothing matches.
    if (FCompleter->completionCount() == 0) {
        FCompleter->popup()->hide();
        return;
    }
    // The first entry is made current so that Enter can take it without an arrow key.
    FCompleter->popup()->setCurrentIndex(FCompleter->completionModel()->index(0, 0));
    QRect area = cursorRect();
    // The cursor's rectangle is too narrow for a list, so its width becomes that of the entries
    // plus the scroll bar.
    area.setWidth(FCompleter->popup()->sizeHintForColumn(0)
                  + FCompleter->popup()->verticalScrollBar()->sizeHint().width());
    FCompleter->complete(area);
}

void TRsEditorSQL::Completar(const QString& escolha)
{
    QString texto = escolha;
    if (FModo == TModo::Modelos) {
        for (const TRsModeloSQL& m : RsModelosSQL())
            if (m.Nome == escolha)
                texto = m.Texto;
    }
    // Looked for after the template has replaced its name. For "Select" the bar is at 7; a plain
    // word has none, and -1 leaves the cursor after the inserted text.
    const int marca = int(texto.indexOf(QLatin1Char('|')));
    if (marca >= 0)
        texto.remove(marca, 1);
    QTextCursor cursor = textCursor();
    // Removing the typed part and inserting the text form a single undo step.
    cursor.beginEditBlock();
    cursor.clearSelection();
    // Selects the typed part so that insertText replaces it: "sel" becomes "SELECT", in the case
    // of the list. The editor's own cursor has not moved yet, so PalavraAntesDoCursor still sees
    // that part.
    cursor.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, int(PalavraAntesDoCursor().size()));
    // Taken before the insertion, which moves the cursor and ends the selection. If the typed part
    // starts at 40, the "Select" template puts the cursor at 47, before the line break.
    const int inicio = cursor.selectionStart();
    cursor.insertText(texto);
    cursor.endEditBlock();
    if (marca >= 0)
        cursor.setPosition(inicio + marca);
    // textCursor gives a copy, so the new position shows only once it is handed back.
    setTextCursor(cursor);
}

void TRsEditorSQL::keyPressEvent(QKeyEvent* event)
{
    QAbstractItemView* popup = FCompleter->popup();
    if (popup->isVisible()) {
        // While the list is open the completer offers each key to the editor first and handles
        // those left ignored. Passed to the base class, Enter would break the line instead of
        // taking the entry.
        switch (event->key()) {
        case Qt::Key_Enter:
        case Qt::Key_Return:
        case Qt::Key_Escape:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            // The completer takes these.
            event->ignore();
            return;
        default: break;
        }
    }
    const bool ctrl = (event->modifiers() & Qt::ControlModifier) != 0;
    if (ctrl && event->key() == Qt::Key_Space) {
        MostrarPalavras();
        return;
    }
    if (ctrl && event->key() == Qt::Key_J) {
        MostrarModelos();
        return;
    }
    // The key must take effect before the word is read again below, or the list would lag one
    // character behind.
    QPlainTextEdit::keyPressEvent(event);
    // Typing alone does not open the list; it only narrows or widens one opened by a shortcut.
    if (!popup->isVisible())
        return;
    // The list follows the word being typed, and goes when the word ends.
    const QString palavra = PalavraAntesDoCursor();
    if (palavra.isEmpty()) {
        popup->hide();
        return;
    }
    // Backspace takes this path as well: going from "sel" to "se" brings entries back, as long as
    // the list has stayed open.
    FCompleter->setCompletionPrefix(palavra);
    if (FCompleter->completionCount() == 0)
        popup->hide();
    else
        popup->setCurrentIndex(FCompleter->completionModel()->index(0, 0));
}
