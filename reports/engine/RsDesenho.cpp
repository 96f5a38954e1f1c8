/*
 * Turns the stored layout rows of a report into five character grids, and clicks on those grids
 * back into row updates. The free functions run the SQL on GeraLst and GeraDet, TRsGradeBanda
 * holds the cells of one band, and TRsPrancheta ties the two together. The rows are the lasting
 * state: a click that places or removes an element writes them first, then Repintar clears the
 * grids and paints them from a new read. LerRelatorio must run before SincronizarCampos, which
 * uses the SQL it loaded, and MontarGrades before Repintar, which can only paint into sized grids.
 */
#include "RsDesenho.h"

#include "DataSet.h"
#include "Exception.h"
#include "Field.h"
#include "KyQuery.h"
#include "KyStrUtils.h"
#include "Params.h"
#include "RsDados.h"
#include "SqlTransaction.h"

#include <QSet>

#include <algorithm>

// Named, as the library's sources are compiled together in batches.
namespace desenho {

// The macro may stand anywhere in the text and in any letter case; other words around it do not
// stop the label from being drawn as a line or box.
bool temMacro(const QString& texto, const char* macro)
{
    return texto.contains(QLatin1String(macro), Qt::CaseInsensitive);
}

// The kind letter of a line or box macro, read as the print engine reads it: the text after
// `abre` with as many characters as the text has after ")".
QString tipoMacro(const QString& texto, QChar abre)
{
    const int p = int(texto.indexOf(abre));
    const int fecha = int(texto.indexOf(QLatin1Char(')')));
    // Without ")" the count is the whole length, which takes everything after `abre`. In
    // "&Linha(T)." one character follows ")", so one is taken after "(": T.
    const int depois = fecha < 0 ? int(texto.length()) : int(texto.length()) - fecha - 1;
    return p < 0 ? QString() : texto.mid(p + 1, depois).trimmed();
}

// Only T, in either case, gives the double stroke; any other kind, the empty one included, gives
// "-".
QChar tracoDoTipo(const QString& tipo)
{
    return tipo.compare(QLatin1String("T"), Qt::CaseInsensitive) == 0 ? QLatin1Char('=') : QLatin1Char('-');
}

// Null reads as 0, so callers that need to tell null from 0 must ask the field themselves, as
// RsLerRelatorio does for Formulario.
int inteiro(const DataSet& q, const char* campo)
{
    const Field& f = q.FieldByName(campo);
    return f.IsNull() ? 0 : f.AsInteger();
}

// A flag is on only at exactly 1; null and any other number count as off.
bool marcado(const DataSet& q, const char* campo)
{
    const Field& f = q.FieldByName(campo);
    return !f.IsNull() && f.AsInteger() == 1;
}

// The kind of an element, compared as the server compares it.
bool ehTipo(const QString& tipo, const char* letra)
{
    return tipo.compare(QLatin1String(letra), Qt::CaseInsensitive) == 0;
}

// Shared blank that Celula returns by reference for positions outside a grid, so it has to outlive
// every grid and stay unchanged.
const TRsCelula CelulaVazia;

} // namespace desenho

// The numeric widths equal the length of their masks: "###,##0" has 7 characters and
// "###,###,##0.00" has 14. The result is only the starting value of a new GeraDet row; rows that
// already exist are not touched by it.
TRsPadraoCampo RsPadraoDoCampo(const Field& campo)
{
    switch (campo.DataType()) {
    case ftInteger:
    case ftAutoInc:
    case ftLargeint: return {QStringLiteral("###,##0"), 7};
    case ftBoolean: return {QString(), 5};
    case ftDate: return {QString(), 10};
    case ftTime: return {QString(), 8};
    case ftDateTime:
    case ftTimeStamp: return {QString(), 20};
    default:
        if (isFloatType(campo.DataType()) || isDecimalType(campo.DataType()))
            return {QStringLiteral("###,###,##0.00"), 14};
        // Other types take the field's declared size, so a field of size 40 gets 40 columns. A
        // size of 0 becomes 1, because an element of width 0 covers no column and
        // RsElementoNaCelula could never find it.
        return {QString(), campo.Size() > 0 ? campo.Size() : 1};
    }
}

// Does not raise when the report is missing: the caller gets a layout with the requested Codigo
// and Numero 0. Null numbers read as 0, except Formulario, whose null means 1.
TRsLayout RsLerRelatorio(SqlConnection& connection, std::int64_t codigo)
{
    auto q = KyOpenQuery(
        connection,
        QStringLiteral("SELECT Codigo, Numero, Titulo, SubTitulo, Formulario, Fonte, QteColunas, LinDetalhe, "
                       "LinQuebra1, LinQuebra2, LinQuebra3, LinRodape, FonteQuebra1, FonteQuebra2, "
                       "FonteQuebra3, FonteQuebra4, FonteQuebra5, `SQL` FROM GeraLst WHERE Codigo = :Codigo"),
        {{"Codigo", Variant(codigo)}});
    TRsLayout l;
    l.Codigo = codigo;
    // Numero, Fonte and QteColunas are set to 0 here; the other members keep the defaults of
    // TRsLayout.
    if (q->IsEmpty()) {
        l.Numero = 0;
        l.Fonte = 0;
        l.QteColunas = 0;
        return l;
    }
    l.Numero = q->FieldByName("Numero").IsNull() ? 0 : q->FieldByName("Numero").AsInt64();
    l.Titulo = q->FieldByName("Titulo").AsString();
    l.SubTitulo = q->FieldByName("SubTitulo").AsString();
    l.Formulario = q->FieldByName("Formulario").IsNull() ? 1 : desenho::inteiro(*q, "Formulario");
    l.Fonte = desenho::inteiro(*q, "Fonte");
    l.QteColunas = desenho::inteiro(*q, "QteColunas");
    l.LinDetalhe = desenho::inteiro(*q, "LinDetalhe");
    l.LinQuebra = {desenho::inteiro(*q, "LinQuebra1"), desenho::inteiro(*q, "LinQuebra2"),
                   desenho::inteiro(*q, "LinQuebra3")};
    l.LinRodape = desenho::inteiro(*q, "LinRodape");
    l.FonteQuebra = {desenho::inteiro(*q, "FonteQuebra1"), desenho::inteiro(*q, "FonteQuebra2"),
                     desenho::inteiro(*q, "FonteQuebra3"), desenho::inteiro(*q, "FonteQuebra4"),
                     desenho::inteiro(*q, "FonteQuebra5")};
    l.SQL = q->FieldByName("SQL").AsString();
    return l;
}

// Works in two phases: the query is opened on the reports connection just to learn its fields,
// then the differences from GeraDet are written on the caller's connection. Rows already present
// keep their position, title and mask.
void RsSincronizarCampos(SqlConnection& connection, std::int64_t codigo, const QString& sql)
{
    try {
        struct TCampo {
            QString nome;
            TRsPadraoCampo padrao;
        };
        // Names and defaults are copied out because the Field objects belong to the query, which
        // is closed at the end of the block below. `campos` keeps the query's order and spelling;
        // `nomes` holds the lower-case names for lookups.
        std::vector<TCampo> campos;
        QSet<QString> nomes;
        {
            // Run before the transaction: a report's query may take long, and the layout rows
            // need to be locked only for the writes.
            auto consulta = RsAbrirConsulta(RsConexaoConsulta(), sql, Params(), true);
            for (int i = 0; i < consulta->FieldCount(); ++i) {
                const Field& f = consulta->FieldAt(i);
                campos.push_back({f.FieldName(), RsPadraoDoCampo(f)});
                nomes.insert(f.FieldName().toLower());
            }
        }

        SqlTransaction tx(connection);
        // The report's rows, locked, so that two designers cannot both add the same field. Names
        // compare ignoring case, as the query's fields are found by name.
        auto atuais = KyOpenQuery(connection,
                                  QStringLiteral("SELECT Ordem, NomeCampo, Tipo, Quebra FROM GeraDet "
                                                 "WHERE Relatorio = :Relatorio FOR UPDATE"),
                                  {{"Relatorio", Variant(codigo)}});
        QSet<QString> existentes; // name and band
        std::vector<std::int64_t> sobras;
        // The null character keeps name and band apart: without it "Campo1" in band 2 and "Campo"
        // in band 12 would give the same key.
        const auto chave = [](const QString& nome, int banda) {
            return nome.toLower() + QChar(0) + QString::number(banda);
        };
        for (atuais->First(); !atuais->Eof(); atuais->Next()) {
            const QString nome = atuais->FieldByName("NomeCampo").AsString();
            existentes.insert(chave(nome, desenho::inteiro(*atuais, "Quebra")));
            // Only rows of kind C can be left over. Labels have no query field behind them and
            // must survive every synchronisation.
            if (desenho::ehTipo(atuais->FieldByName("Tipo").AsString(), "C") && !nomes.contains(nome.toLower()))
                sobras.push_back(atuais->FieldByName("Ordem").AsInt64());
        }

        for (const TCampo& c : campos) {
            for (int banda = rbQuebra1; banda <= rbDetalhe; ++banda) {
                if (existentes.contains(chave(c.nome, banda)))
                    continue;
                // Line and column 999 with Imprimir 0 is the unplaced state, the same one
                // RsRetirarElemento restores. Tipo is not named, so the row takes the column's
                // default, which has to be C for Clicar to find the row when the field is placed.
                KyExecSQL(connection,
                          QStringLiteral(
                              "INSERT INTO GeraDet (Relatorio, NomeCampo, TituloCampo, MascCampo, SizeCampo, Linha, "
                              "Coluna, Imprimir, Quebra) VALUES (:Relatorio, :NomeCampo, :NomeCampo, :MascCampo, "
                              ":SizeCampo, 999, 999, 0, :Quebra)"),
                          {{"Relatorio", Variant(codigo)},
                           {"NomeCampo", c.nome},
                           {"MascCampo", c.padrao.Mascara},
                           {"SizeCampo", c.padrao.Tamanho},
                           {"Quebra", banda}});
                // Remembering the new row matters when the query returns two columns of the same
                // name: the second one finds the key and adds nothing.
                existentes.insert(chave(c.nome, banda));
            }
        }
        for (std::int64_t ordem : sobras)
            KyExecSQL(
                connection,
                QStringLiteral("DELETE FROM GeraDet WHERE Ordem = :Ordem AND Relatorio = :Relatorio AND Tipo = 'C'"),
                {{"Ordem", Variant(ordem)}, {"Relatorio", Variant(codigo)}});
        tx.commit();
    } catch (const EAbort&) {
        // EAbort passes through unchanged and must be caught before Exception, or it could be
        // wrapped in the message below and lose its meaning as a silent stop.
        throw;
    } catch (const Exception& e) {
        throw Exception(QStringLiteral("Problemas na Sql do relatório, verifique!") + QLatin1Char('\n') + e.message());
    }
}

// The columns form a half-open range: an element at column 10 with size 5 answers for columns 10
// to 14. Only the element's own line is searched, so a click on the lower rows of a box does not
// find it. The descending order is the reverse of the one in PreviewGrid; change both together, or
// a click will select an element hidden under another.
std::optional<TRsElementoAchado> RsElementoNaCelula(SqlConnection& connection, std::int64_t codigo, int banda,
                                                    int linha, int coluna)
{
    // Painting goes by line, kind and column, so the last of those is the one on top.
    auto q = KyOpenQuery(
        connection,
        QStringLiteral("SELECT Ordem, Tipo, Linha, Coluna, SizeCampo FROM GeraDet "
                       "WHERE Relatorio = :Relatorio AND Quebra = :Quebra AND Imprimir = 1 AND Linha = :Linha "
                       "AND Coluna <= :Coluna AND :Coluna < Coluna + SizeCampo "
                       "ORDER BY Tipo DESC, Coluna DESC, Ordem DESC LIMIT 1"),
        {{"Relatorio", Variant(codigo)}, {"Quebra", banda}, {"Linha", linha}, {"Coluna", coluna}});
    if (q->IsEmpty())
        return std::nullopt;
    TRsElementoAchado e;
    e.Ordem = q->FieldByName("Ordem").AsInt64();
    e.Tipo = q->FieldByName("Tipo").AsString();
    e.Linha = desenho::inteiro(*q, "Linha");
    e.Coluna = desenho::inteiro(*q, "Coluna");
    e.SizeCampo = desenho::inteiro(*q, "SizeCampo");
    return e;
}

std::int64_t RsOrdemDoCampo(SqlConnection& connection, std::int64_t codigo, const QString& tipo, int banda,
                            const QString& nome)
{
    const Variant ordem =
        KyScalar(connection,
                 QStringLiteral("SELECT Ordem FROM GeraDet WHERE Relatorio = :Relatorio AND Tipo = :Tipo "
                                "AND Quebra = :Quebra AND NomeCampo = :NomeCampo ORDER BY Ordem LIMIT 1"),
                 {{"Relatorio", Variant(codigo)}, {"Tipo", tipo}, {"Quebra", banda}, {"NomeCampo", nome}});
    // 0 is also what TRsPrancheta takes as no selection, so a field without a row leaves nothing
    // selected.
    return ordem.isNull() ? 0 : ordem.toInt64();
}

// The report, kind and band in the WHERE clause must all match as well as Ordem. The band is a
// condition and not a new value: an element dropped in another band matches no row and stays where
// it was.
void RsPosicionarElemento(SqlConnection& connection, std::int64_t codigo, std::int64_t ordem, const QString& tipo,
                          int banda, int linha, int coluna)
{
    KyExecSQL(connection,
              QStringLiteral("UPDATE GeraDet SET Linha = :Linha, Coluna = :Coluna, Imprimir = 1 "
                             "WHERE Ordem = :Ordem AND Relatorio = :Relatorio AND Tipo = :Tipo AND Quebra = :Quebra"),
              {{"Linha", linha},
               {"Coluna", coluna},
               {"Ordem", Variant(ordem)},
               {"Relatorio", Variant(codigo)},
               {"Tipo", tipo},
               {"Quebra", banda}});
}

// Field rows are kept because RsSincronizarCampos expects one per field and band, and placing a
// field only updates its row. An element of a kind other than C or L is left as it is.
void RsRetirarElemento(SqlConnection& connection, std::int64_t codigo, std::int64_t ordem, const QString& tipo)
{
    const SqlBinds chave{{"Ordem", Variant(ordem)}, {"Relatorio", Variant(codigo)}, {"Tipo", tipo}};
    if (desenho::ehTipo(tipo, "C"))
        KyExecSQL(connection,
                  QStringLiteral("UPDATE GeraDet SET Linha = 999, Coluna = 999, Imprimir = 0 "
                                 "WHERE Ordem = :Ordem AND Relatorio = :Relatorio AND Tipo = :Tipo"),
                  chave);
    else if (desenho::ehTipo(tipo, "L"))
        KyExecSQL(
            connection,
            QStringLiteral("DELETE FROM GeraDet WHERE Ordem = :Ordem AND Relatorio = :Relatorio AND Tipo = :Tipo"),
            chave);
}

// ---- Band grids ----

void TRsGradeBanda::Dimensionar(int banda, int linhas, int colunas, bool regua, int fonte)
{
    // Negative sizes become 0, since the counts size the vectors below. All earlier cell contents
    // are dropped, and the ruler stays blank until Limpar writes its digits.
    Banda = banda;
    Linhas = std::max(0, linhas);
    Colunas = std::max(0, colunas);
    Regua = regua;
    Fonte = fonte;
    m_celulas.assign(std::size_t(Linhas) * std::size_t(Colunas), TRsCelula());
    // One entry more than there are columns, because the ruler is indexed by column from 1 and
    // entry 0 stays unused.
    m_regua.assign(std::size_t(Colunas) + 1, QString());
}

// Band 4 with pitch 3 gives "Rodapé", four spaces and "- 17 cpp". A band outside 1 to 5 leaves the
// name blank, and a pitch outside 1 to 4 shows as 10 cpp.
QString TRsGradeBanda::Titulo() const
{
    static const char* const nomes[] = {"Quebra 01", "Quebra 02", "Quebra 03", "Rodapé", "Detalhe"};
    static const char* const fontes[] = {"- 10 cpp", "- 12 cpp", "- 17 cpp", "- 20 cpp"};
    const QString nome = Banda >= 1 && Banda <= 5 ? QString::fromUtf8(nomes[Banda - 1]) : QString();
    return PadRight(nome, 10) + QString::fromLatin1(fontes[Fonte >= 1 && Fonte <= 4 ? Fonte - 1 : 0]);
}

// Falls back to the 10 cpp size for a pitch outside 1 to 4, in step with the text Titulo shows.
int TRsGradeBanda::TamanhoFonte() const
{
    static constexpr int pontos[] = {10, 9, 8, 7};
    return Fonte >= 1 && Fonte <= 4 ? pontos[Fonte - 1] : 10;
}

// The ruler row is tested before the number column, so the corner where they meet is blank. Any
// other position goes through Celula, which answers with the blank cell outside the band; a widget
// may therefore ask for any row and column.
QString TRsGradeBanda::TextoGrade(int linhaGrade, int colunaGrade) const
{
    if (Regua && linhaGrade == 0)
        return colunaGrade >= 1 && colunaGrade <= Colunas ? m_regua[std::size_t(colunaGrade)] : QString();
    if (colunaGrade == 0)
        return QString::number(linhaGrade).rightJustified(2);
    return Celula(LinhaDoElemento(linhaGrade), colunaGrade).Texto;
}

const TRsCelula& TRsGradeBanda::Celula(int linha, int coluna) const
{
    if (!Contem(linha, coluna))
        return desenho::CelulaVazia;
    return m_celulas[std::size_t(linha) * std::size_t(Colunas) + std::size_t(coluna - 1)];
}

// Null outside the band is what clips the painting: PreviewGrid writes through this method and
// drops whatever has no cell.
TRsCelula* TRsGradeBanda::CelulaEm(int linha, int coluna)
{
    if (!Contem(linha, coluna))
        return nullptr;
    return &m_celulas[std::size_t(linha) * std::size_t(Colunas) + std::size_t(coluna - 1)];
}

void TRsGradeBanda::Limpar()
{
    std::fill(m_celulas.begin(), m_celulas.end(), TRsCelula());
    std::fill(m_regua.begin(), m_regua.end(), QString());
    // The column number at every fifth column, one digit per cell from that column on.
    for (int c = 5; c <= Colunas; c += 5) {
        const QString numero = QString::number(c);
        // Number 10 puts "1" in column 10 and "0" in column 11. In a band of 80 columns only the
        // "8" of 80 fits, and the second condition drops the "0".
        for (int i = 0; i < numero.length() && c + i <= Colunas; ++i)
            m_regua[std::size_t(c + i)] = numero.mid(i, 1);
    }
}

// ---- The board ----

TRsPrancheta::TRsPrancheta(SqlConnection& connection, std::int64_t codigo) : m_connection(connection), m_codigo(codigo)
{
}

void TRsPrancheta::LerRelatorio()
{
    m_relatorio = RsLerRelatorio(m_connection, m_codigo);
}

// Uses the SQL from the last LerRelatorio, so a query changed in the table since then needs a new
// read first. The grids are not repainted here.
void TRsPrancheta::SincronizarCampos()
{
    RsSincronizarCampos(m_connection, m_codigo, m_relatorio.SQL);
}

void TRsPrancheta::MontarGrades()
{
    LerRelatorio();
    // The ruler is decided over all five bands before the first grid is sized, because a different
    // pitch in the last band gives a ruler to the earlier ones too.
    m_regua = false;
    for (int banda = rbQuebra1; banda <= rbDetalhe; ++banda) {
        const int propria = m_relatorio.FonteQuebra[std::size_t(banda - 1)];
        // 0 means the band has no pitch of its own and follows the report's.
        if (propria != 0 && propria != m_relatorio.Fonte)
            m_regua = true;
    }
    for (int banda = rbQuebra1; banda <= rbDetalhe; ++banda)
        m_grades[std::size_t(banda - 1)].Dimensionar(banda, m_relatorio.LinhasBanda(banda),
                                                     m_relatorio.ColunasPorQuebra(banda), banda == rbQuebra1 || m_regua,
                                                     m_relatorio.FontePorQuebra(banda));
}

void TRsPrancheta::LimparGrid()
{
    for (TRsGradeBanda& g : m_grades)
        g.Limpar();
}

// Expects grids already cleared, as Repintar does: it writes only where elements are, so an
// element that moved would otherwise leave its old characters behind. Where elements overlap, the
// later row of the query overwrites the earlier one.
void TRsPrancheta::PreviewGrid()
{
    auto q = KyOpenQuery(
        m_connection,
        QStringLiteral("SELECT Ordem, NomeCampo, TituloCampo, SizeCampo, Linha, Coluna, Tipo, Cor, Negrito, "
                       "Italico, Centralizado, Direita, Quebra FROM GeraDet "
                       "WHERE Relatorio = :Relatorio AND Imprimir = 1 ORDER BY Quebra, Linha, Tipo, Coluna, Ordem"),
        {{"Relatorio", Variant(m_codigo)}});
    for (q->First(); !q->Eof(); q->Next()) {
        const int banda = desenho::inteiro(*q, "Quebra");
        // The band indexes m_grades, so a row with any band outside 1 to 5 has to be skipped.
        if (banda < rbQuebra1 || banda > rbDetalhe)
            continue;
        TRsGradeBanda& g = m_grades[std::size_t(banda - 1)];
        const int linha = desenho::inteiro(*q, "Linha");
        const int coluna = desenho::inteiro(*q, "Coluna");
        const int sizeCampo = desenho::inteiro(*q, "SizeCampo");
        const QString tipo = q->FieldByName("Tipo").AsString();
        const QString titulo = q->FieldByName("TituloCampo").AsString();
        const bool label = desenho::ehTipo(tipo, "L");
        // An element wider than its band stops at the band's last column.
        const int tamanho = std::max(0, sizeCampo > g.Colunas ? g.Colunas - coluna + 1 : sizeCampo);

        const auto escrever = [&g, coluna](int l, const QString& texto) {
            for (int i = 0; i < texto.length(); ++i)
                if (TRsCelula* c = g.CelulaEm(l, coluna + i))
                    c->Texto = texto.mid(i, 1);
        };
        const auto escreverEm = [&g](int l, int c, QChar ch) {
            if (TRsCelula* cel = g.CelulaEm(l, c))
                cel->Texto = QString(ch);
        };

        if (label && desenho::temMacro(titulo, "&Linha")) {
            // The title is trimmed first because tipoMacro counts the characters after ")", and
            // trailing blanks would change that count.
            escrever(linha, ReplicateChar(desenho::tracoDoTipo(desenho::tipoMacro(titulo.trimmed(), QLatin1Char('('))),
                                          tamanho));
        } else if (label && desenho::temMacro(titulo, "&BOX")) {
            const QString t = titulo.trimmed();
            bool ok = false;
            int altura = OnlyDigits(t).toInt(&ok);
            // When the digits of the title form no number, or one too large for an int, the box is
            // 5 lines high.
            if (!ok)
                altura = 5;
            altura = std::max(1, altura);
            const QChar traco = desenho::tracoDoTipo(desenho::tipoMacro(t, QLatin1Char(',')));
            const QString horizontal = ReplicateChar(traco, tamanho);
            escrever(linha, horizontal);
            escrever(linha + altura - 1, horizontal);
            for (int l = linha + 1; l < linha + altura - 1 && tamanho > 0; ++l) {
                escreverEm(l, coluna, traco);
                escreverEm(l, coluna + tamanho - 1, traco);
            }
        } else {
            // Braces tell a field's title from a label's fixed text on the board. They count in
            // the width: "{Nome}" in 10 columns gets 2 spaces before it when centred and 4 when
            // aligned right. Centralizado wins when both flags are set.
            QString texto = PadRight(label ? titulo : QLatin1Char('{') + titulo + QLatin1Char('}'), tamanho);
            const QString aparado = texto.trimmed();
            if (desenho::marcado(*q, "Centralizado"))
                texto = PadRight(Spaces((tamanho - int(aparado.length())) / 2) + aparado, tamanho);
            else if (desenho::marcado(*q, "Direita"))
                texto = Spaces(tamanho - int(aparado.length())) + aparado;
            escrever(linha, texto);
        }

        // Kept optional so that a null colour stays distinct from colour number 0.
        std::optional<std::int64_t> cor;
        if (!q->FieldByName("Cor").IsNull())
            cor = q->FieldByName("Cor").AsInt64();
        const bool negrito = desenho::marcado(*q, "Negrito");
        const bool italico = desenho::marcado(*q, "Italico");
        // Marks the element's own line only, even for a box, which agrees with the lines
        // RsElementoNaCelula searches.
        for (int c = coluna; c < coluna + sizeCampo && c <= g.Colunas; ++c) {
            if (TRsCelula* cel = g.CelulaEm(linha, c)) {
                cel->Pintada = true;
                cel->Tipo = tipo;
                cel->Cor = cor;
                cel->Negrito = negrito;
                cel->Italico = italico;
                cel->Selecao = false;
            }
        }
    }
}

// A waiting field takes precedence over the selection: the next Clicar places it and makes its row
// the current element.
void TRsPrancheta::EscolherCampo(const QString& nome)
{
    NovoCampo = nome;
    Arrastando = true;
}

// Resets the fields only. The cells keep their mark until MarcarSelecao or Repintar runs, so
// callers follow with one of them.
void TRsPrancheta::LimparSelecao()
{
    DragOrdem = 0;
    DragTipo.clear();
    DragQuebra = 0;
    DragRow = 0;
    DragColInic = 0;
    DragColFim = 0;
}

void TRsPrancheta::MarcarSelecao()
{
    for (TRsGradeBanda& g : m_grades)
        for (int l = 0; l < g.Linhas; ++l)
            for (int c = 1; c <= g.Colunas; ++c) {
                // The loops stay within the bounds Contem checks, so the pointer cannot be null
                // here.
                TRsCelula* cel = g.CelulaEm(l, c);
                cel->Selecao = cel->Pintada && TemSelecao() && g.Banda == DragQuebra && l == DragRow && c >= DragColInic
                               && c <= DragColFim;
            }
}

// Tests Arrastando first, so a click during a drag never selects. Line and column are the
// element's, and a click from a widget has to be converted with LinhaDoElemento before it comes
// here.
TRsPrancheta::TClique TRsPrancheta::Clicar(int banda, int linha, int coluna, bool ctrl)
{
    if (Arrastando) {
        if (!NovoCampo.isEmpty()) {
            DragTipo = QStringLiteral("C");
            // The field already has an unplaced row in each band, so placing means finding the row
            // of the clicked band, not inserting one.
            DragOrdem = RsOrdemDoCampo(m_connection, m_codigo, DragTipo, banda, NovoCampo);
            DragQuebra = banda;
        }
        RsPosicionarElemento(m_connection, m_codigo, DragOrdem, DragTipo, banda, linha, coluna);
        Arrastando = false;
        Repintar();
        return TClique::Posicionou;
    }

    const std::optional<TRsElementoAchado> achado = RsElementoNaCelula(m_connection, m_codigo, banda, linha, coluna);
    // The waiting field is forgotten here. If it stayed, a Ctrl+click that starts a drag would
    // make the next click place that field instead of moving the selected element.
    NovoCampo.clear();
    if (!achado) {
        Arrastando = false;
        LimparSelecao();
        MarcarSelecao();
        return TClique::Vazio;
    }
    const bool mesma = TemSelecao() && achado->Ordem == DragOrdem && achado->Tipo == DragTipo;
    if (!mesma) {
        DragOrdem = achado->Ordem;
        DragTipo = achado->Tipo;
        DragQuebra = banda;
    }
    // The position is read again even when the same element is clicked, as it may have moved since
    // it was selected. Column 10 with size 5 ends at 10 + 5 - 1 = 14.
    DragRow = achado->Linha;
    DragColInic = achado->Coluna;
    DragColFim = achado->Coluna + achado->SizeCampo - 1;
    Arrastando = ctrl;
    MarcarSelecao();
    return TClique::Selecionou;
}

bool TRsPrancheta::ApagarSelecao()
{
    // A drag ends even when nothing is selected.
    Arrastando = false;
    if (!TemSelecao())
        return false;
    // Must come before LimparSelecao, which resets the Ordem and kind passed here.
    RsRetirarElemento(m_connection, m_codigo, DragOrdem, DragTipo);
    // The element has left the grids: nothing of it can stay selected.
    LimparSelecao();
    Repintar();
    return true;
}
