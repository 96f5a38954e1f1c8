/*
 * Builds a square table of fares between the stops of a line and writes it as a spreadsheet or an
 * HTML page. The stops, without repeats, give both the rows and the fare columns; the fares come
 * from a second query and are looked up by the pair of stop codes. Both exports take any data set
 * but count on the grid's layout or field types: name first, code second, fares from the third
 * column on. The copy helpers move rows between data sets by field position, so the target's
 * structure has to be copied or built first.
 */
#include "GradeTarifa.h"

#include "Exception.h"
#include "KyDBClient.h"
#include "KyQuery.h"
#include "OsFile.h"
#include "XlsWriter.h"

#include <QDir>
#include <QHash>
#include <QScopeGuard>
#include <QSet>

#include <functional>

namespace gradeTarifa {

// The copy of a row by position: the target's fields follow the source's order.
void copiarLinha(DataSet& Origem, ClientDataSet& Destino)
{
    // Only as many fields as both sides have are copied; surplus fields of the target keep what
    // Append gave them.
    Destino.Append();
    for (int i = 0; i < Origem.FieldCount() && i < Destino.FieldCount(); ++i)
        Destino.FieldAt(i).setValue(Origem.FieldAt(i).Value());
    Destino.Post();
}

// The two parts of a heading item: the blanks only between two parts that are there.
QString juntar(const QString& Primeiro, const QString& Segundo, const QString& Separador)
{
    // With both parts empty the result is empty too, so a heading without data shows its label
    // alone.
    if (Primeiro.isEmpty())
        return Segundo;
    if (Segundo.isEmpty())
        return Primeiro;
    return Primeiro + Separador + Segundo;
}

QString html(const QString& Texto)
{
    QString r;
    r.reserve(Texto.size());
    // Each source character is replaced once, so the ampersand of a new entity is never escaped
    // again: "a<b" becomes "a&lt;b".
    for (QChar c : Texto) {
        switch (c.unicode()) {
        case '&': r += QLatin1String("&amp;"); break;
        case '<': r += QLatin1String("&lt;"); break;
        case '>': r += QLatin1String("&gt;"); break;
        case '"': r += QLatin1String("&quot;"); break;
        default: r += c;
        }
    }
    return r;
}

// Latin-1 bytes; what lies beyond it becomes a numeric character reference, which the page's
// declared charset cannot mistake.
QByteArray latin1(const QString& Texto)
{
    QByteArray r;
    r.reserve(Texto.size());
    for (qsizetype i = 0; i < Texto.size(); ++i) {
        // A character outside the basic plane takes two UTF-16 units, which are joined here into
        // one code point; the index then skips the second unit.
        const char32_t c = Texto.at(i).isHighSurrogate() && i + 1 < Texto.size()
                               ? QChar::surrogateToUcs4(Texto.at(i), Texto.at(i + 1))
                               : Texto.at(i).unicode();
        if (c > 0xFFFF)
            ++i;
        // The euro sign, U+20AC, becomes "&#8364;", while "ç", U+00E7, stays one byte. Text must
        // go through html() before this step, or the ampersand of the reference would itself be
        // escaped.
        if (c <= 0xFF)
            r.append(char(c));
        else
            r.append("&#" + QByteArray::number(uint(c)) + ';');
    }
    return r;
}

// Decides right alignment in the page and number cells in the spreadsheet; types not listed are
// treated as text.
bool numerico(const Field& Campo)
{
    switch (Campo.DataType()) {
    case ftSmallint:
    case ftInteger:
    case ftLargeint:
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftFMTBcd: return true;
    default: return false;
    }
}

} // namespace gradeTarifa

// ---- Copies

void CopiarEstruturaDataSet(DataSet& Origem, ClientDataSet& Destino)
{
    // The definitions are replaced while the target is closed, and CreateDataSet then opens it
    // with the new fields and no rows. Whatever the target held before is lost.
    if (Destino.Active())
        Destino.Close();
    Destino.FieldDefs().Clear();
    for (int i = 0; i < Origem.FieldCount(); ++i) {
        const Field& f = Origem.FieldAt(i);
        Destino.FieldDefs().Add(f.FieldName(), f.DataType(), f.Size(), f.Required());
    }
    Destino.CreateDataSet();
}

void CopiarRegistrosDataSet(DataSet& Origem, ClientDataSet& Destino)
{
    // The source's position is remembered because the loop runs it to the end; it is restored only
    // if the bookmark is still valid. Rows are added to those already in the target, which ends on
    // the last one copied, so callers go to First before reading.
    const TBookmark marca = Origem.GetBookmark();
    for (Origem.First(); !Origem.Eof(); Origem.Next())
        gradeTarifa::copiarLinha(Origem, Destino);
    if (Origem.BookmarkValid(marca))
        Origem.GotoBookmark(marca);
}

void AcrescentarRegistroDataSet(DataSet& Origem, ClientDataSet& Destino)
{
    // Copies the row on which the source stands and does not move the source.
    gradeTarifa::copiarLinha(Origem, Destino);
}

void CopiarDataSet(DataSet& Origem, ClientDataSet& Destino)
{
    // The structure goes first: it empties the target and creates the fields that the rows are
    // copied into.
    CopiarEstruturaDataSet(Origem, Destino);
    CopiarRegistrosDataSet(Origem, Destino);
}

QString LetraColunaPlanilha(int N)
{
    // There is no zero digit in column letters, hence the N - 1 in both steps. For 28, 27 % 26 = 1
    // gives "B" and 27 / 26 = 1 then gives "A", so the result is "AB"; 26 gives "Z". Zero or a
    // negative number gives an empty text.
    QString r;
    while (N > 0) {
        r.prepend(QChar(u'A' + (N - 1) % 26));
        N = (N - 1) / 26;
    }
    return r;
}

// ---- The grid

void CarregarParadasGrade(SqlConnection& Conexao, const QString& Linha_Codigo, ClientDataSet& Paradas)
{
    // The stops of every route piece in one statement, piece after piece, each ordered along its
    // own direction of kilometres.
    auto q = KyOpenQuery(Conexao, QStringLiteral(R"(
        SELECT Seccionamento.Codigo AS Codigo, Seccionamento.Nome AS Nome
          FROM Linha
          JOIN ItinerarioLinhaRota ON ItinerarioLinhaRota.Linha_Id = Linha.Id
          JOIN ComplementoRota AS CompRotaInicial ON CompRotaInicial.Id = ItinerarioLinhaRota.ComplementoRotaInicial_Id
          JOIN ComplementoRota AS CompRotaFinal ON CompRotaFinal.Id = ItinerarioLinhaRota.ComplementoRotaFinal_Id
          JOIN Seccionamento AS SeccInicial ON SeccInicial.Id = CompRotaInicial.Seccionamento_Id
          JOIN Seccionamento AS SeccFinal ON SeccFinal.Id = CompRotaFinal.Seccionamento_Id
          JOIN Rota ON Rota.Id = ItinerarioLinhaRota.Rota_Id
          JOIN ComplementoRota ON ComplementoRota.Rota_Id = ItinerarioLinhaRota.Rota_Id
               AND ROUND(ComplementoRota.KmPercurso, 2)
                   BETWEEN LEAST(ROUND(CompRotaInicial.KmPercurso, 2), ROUND(CompRotaFinal.KmPercurso, 2))
                       AND GREATEST(ROUND(CompRotaInicial.KmPercurso, 2), ROUND(CompRotaFinal.KmPercurso, 2))
          JOIN Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id
         WHERE Linha.Codigo = :Linha
           AND EXISTS (SELECT 1
                         FROM Linha AS LinhaItinerario
                         JOIN ItinerarioLinha ON ItinerarioLinha.Linha_Id = LinhaItinerario.Id
                        WHERE LinhaItinerario.Codigo = :Linha
                          AND Seccionamento.Id IN (ItinerarioLinha.SeccionamentoInicial_Id,
                                                   ItinerarioLinha.SeccionamentoFinal_Id))
         ORDER BY ItinerarioLinhaRota.Id,
                  IF(CompRotaInicial.KmPercurso > CompRotaFinal.KmPercurso, -ComplementoRota.KmPercurso,
                     ComplementoRota.KmPercurso),
                  ComplementoRota.Id)"),
                         {{"Linha", Linha_Codigo, ftString}});
    // The query limits the stops to those that begin or end some itinerary of the line. A piece
    // that runs from kilometre 300 to 100 is sorted by the negated kilometre, -300, -200, -100, so
    // its stops come in travel order; LEAST and GREATEST let BETWEEN work in either direction.
    CopiarEstruturaDataSet(*q, Paradas);
    QSet<QString> vistas;
    for (q->First(); !q->Eof(); q->Next()) {
        const QString codigo = q->FieldByName(QStringLiteral("Codigo")).AsString();
        // A stop where two pieces meet comes up in both. The first occurrence keeps its place, and
        // the codes have to be unique because each becomes a field name of the grid.
        if (vistas.contains(codigo))
            continue;
        vistas.insert(codigo);
        AcrescentarRegistroDataSet(*q, Paradas);
    }
    Paradas.First();
}

std::unique_ptr<TKyZReadOnlyQuery> ConsultarTarifasGrade(SqlConnection& Conexao, const TFiltroGradeTarifa& Filtro)
{
    // The fare view is the sale's own computation (kilometres per floor type times coefficients,
    // manual fare, ICMS gross-up, rounding, minimum fare), all in DECIMAL. The prefix order after
    // the line's is the one by which the sale chooses among a vehicle type's prefixes.
    return KyOpenQuery(
        Conexao, QStringLiteral(R"(
        SELECT Tarifa.Codigo_Inicial, Tarifa.Codigo_Final, Tarifa.TarifaCalculada, Tarifa.Tarifa
          FROM ViewTarifaItinerario AS Tarifa
          JOIN Linha ON Linha.Id = Tarifa.Linha_Id
          JOIN Seccionamento AS SeccOrigem ON SeccOrigem.Id = Linha.SeccionamentoOrigem_Id
          JOIN Seccionamento AS SeccDestino ON SeccDestino.Id = Linha.SeccionamentoDestino_Id
          JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Linha.Pessoa_Id
          JOIN PoderConcedente ON PoderConcedente.Id = Tarifa.PoderConcedente_Id
          JOIN PrefixoLinha ON PrefixoLinha.Id = Tarifa.PrefixoLinha_Id
          JOIN TipoVeiculo ON TipoVeiculo.Id = Tarifa.TipoVeiculo_Id
         WHERE Tarifa.Sentido = :Sentido
           AND (:Linha_Codigo IS NULL OR Tarifa.Linha_Codigo = :Linha_Codigo)
           AND (:TipoVeiculo_Id IS NULL OR Tarifa.TipoVeiculo_Id = :TipoVeiculo_Id)
           AND (:DataVigencia IS NULL OR Tarifa.VigenciaTarifaData = :DataVigencia)
         ORDER BY PoderConcedente.Descricao, Tarifa.VigenciaTarifaData, Tarifa.Linha_Codigo,
                  TipoVeiculo.Descricao_Empresa, Tarifa.Position, PrefixoLinha.Ativo DESC, PrefixoLinha.Id)"),
        {
            {"Sentido", Filtro.Sentido, ftInteger},
            {"Linha_Codigo", Filtro.Linha_Codigo.isEmpty() ? Variant::null() : Variant(Filtro.Linha_Codigo), ftString},
            {"TipoVeiculo_Id", Filtro.TipoVeiculo_Id ? Variant(*Filtro.TipoVeiculo_Id) : Variant::null(), ftInteger},
            {"DataVigencia", Filtro.DataVigencia ? Variant(*Filtro.DataVigencia) : Variant::null(), ftDate},
        });
}

void MontarGradeTarifa(SqlConnection& Conexao, const TFiltroGradeTarifa& Filtro, ClientDataSet& Grade)
{
    TKyClientDataSet paradas;
    CarregarParadasGrade(Conexao, Filtro.Linha_Codigo, paradas);
    TKyClientDataSet tarifas;
    {
        // The rows are copied so that the query can be released at the end of this block, before
        // the grid is built.
        auto q = ConsultarTarifasGrade(Conexao, Filtro);
        CopiarDataSet(*q, tarifas);
    }
    // The first row of a pair is its cell's.
    QHash<QString, Variant> celulas;
    // The field references are taken once, after the copy has created the fields, and show the
    // current row's values as the loop moves on.
    const Field& inicial = tarifas.FieldByName(QStringLiteral("Codigo_Inicial"));
    const Field& final = tarifas.FieldByName(QStringLiteral("Codigo_Final"));
    const Field& tarifa = tarifas.FieldByName(QStringLiteral("Tarifa"));
    for (tarifas.First(); !tarifas.Eof(); tarifas.Next()) {
        // The null character keeps the two codes apart: without it "AB" with "C" and "A" with "BC"
        // would give the same key.
        const QString chave = inicial.AsString() + QChar(0) + final.AsString();
        // Later rows of a pair are ignored, so the query's order decides which fare is shown, with
        // an active prefix ahead of an inactive one where the earlier sort keys are equal.
        if (!celulas.contains(chave))
            celulas.insert(chave, tarifa.Value());
    }

    QStringList codigos;
    QStringList nomes;
    for (paradas.First(); !paradas.Eof(); paradas.Next()) {
        codigos << paradas.FieldByName(QStringLiteral("Codigo")).AsString();
        nomes << paradas.FieldByName(QStringLiteral("Nome")).AsString();
    }

    // Held to the end of the method, while the grid is closed, redefined and refilled.
    const DisabledControls quieto(Grade);
    if (Grade.Active())
        Grade.Close();
    Grade.FieldDefs().Clear();
    Grade.FieldDefs().Add(QStringLiteral("Nome"), ftString, 30);
    Grade.FieldDefs().Add(QStringLiteral("Codigo"), ftString, 5);
    // Three stops give five columns: name, code and one fare column per stop, in the same order as
    // the rows.
    for (const QString& c : codigos)
        Grade.FieldDefs().Add(c, ftCurrency);
    Grade.CreateDataSet();
    for (qsizetype i = 0; i < codigos.size(); ++i) {
        Grade.Append();
        Grade.FieldAt(0).setAsString(nomes[i]);
        Grade.FieldAt(1).setAsString(codigos[i]);
        for (qsizetype j = 0; j < codigos.size(); ++j) {
            // The row is the boarding stop and the column the destination. The fare from stop 0 to
            // stop 2 lands in row 0, field 4, as the first two fields are taken. A pair without a
            // fare, often a stop with itself, leaves the field Null and not zero.
            const auto it = celulas.constFind(codigos[i] + QChar(0) + codigos[j]);
            if (it != celulas.cend())
                Grade.FieldAt(int(j) + 2).setValue(*it);
        }
        Grade.Post();
    }
    // The formats are set on the fields, which exist only once CreateDataSet has run, so they have
    // to be set again at each rebuild.
    for (int i = 2; i < Grade.FieldCount(); ++i) {
        Grade.FieldAt(i).setDisplayFormat(QStringLiteral("#,##0.00"));
        Grade.FieldAt(i).setDisplayWidth(6);
    }
    Grade.First();
}

// ---- The files

QString NomeArquivoGradeTarifa(const QString& Pasta, const QString& Linha_Codigo, const QString& Extensao)
{
    QString codigo = Linha_Codigo;
    // These characters are not allowed in Windows file names, and a slash would also be read as a
    // folder: code "12/3" gives "tarifas_12_3". Only the code is treated; the folder and the
    // extension go in as given, so the extension must bring its own dot.
    for (QChar& c : codigo)
        if (QStringView(u"/\\:*?\"<>|").contains(c))
            c = u'_';
    QString pasta = Pasta;
    // An empty folder stays empty, which leaves a relative name; adding the slash would point to
    // the root.
    if (!pasta.isEmpty() && !pasta.endsWith(u'/') && !pasta.endsWith(QDir::separator()))
        pasta += u'/';
    return pasta + QStringLiteral("tarifas_") + codigo + Extensao;
}

void ExportarGradeTarifaExcel(DataSet& DS, const TCabecalhoGradeTarifa& Cabecalho, const QString& NomeArquivo)
{
    try {
        const int n = DS.FieldCount();
        // Checked before anything is written, since the old format cannot hold more columns. The
        // two name columns count towards the limit, and the message gives both positions as column
        // letters.
        if (n > XlsWriter::MaxColumns)
            throw Exception(
                QStringLiteral("A grade vai até a coluna %1; a planilha do Excel 97-2003 vai até a coluna %2.")
                    .arg(LetraColunaPlanilha(n), LetraColunaPlanilha(XlsWriter::MaxColumns)));
        XlsWriter planilha(QStringLiteral("Plan1"));
        XlsCellStyle titulo;
        titulo.fontName = QStringLiteral("Courier New");
        titulo.bold = true;
        // The labels are padded with dots to nine characters each, so the values line up in the
        // fixed-pitch font.
        const QString titulos[] = {
            QStringLiteral("Grade de tarifas"),
            QStringLiteral("Empresa: ")
                + gradeTarifa::juntar(Cabecalho.Empresa_Codigo, Cabecalho.Empresa_Nome, QStringLiteral("  ")),
            QStringLiteral("Linha..: ")
                + gradeTarifa::juntar(Cabecalho.Linha_Codigo, Cabecalho.Linha_Descricao, QStringLiteral("  ")),
            QStringLiteral("Veículo: ")
                + gradeTarifa::juntar(Cabecalho.TipoVeiculo_Id, Cabecalho.TipoVeiculo_Descricao, QStringLiteral("  ")),
            QStringLiteral("Data...: ") + Cabecalho.DataVigencia,
        };
        for (int i = 0; i < 5; ++i) {
            XlsCellStyle e = titulo;
            e.fontPoints = i == 0 ? 12 : 10;
            planilha.writeText(i, 0, titulos[i], e);
            // The title lines fill rows 0 to 4, each merged over the full width of the grid. Row 5
            // stays empty, row 6 has the headings and the data starts at row 7.
            planilha.mergeCells(i, 0, i, n - 1);
        }
        // The grid in a small narrow font, every cell ruled; the heading row and the codes in bold,
        // the fares with two decimals.
        XlsCellStyle grade;
        grade.fontName = QStringLiteral("Arial Narrow");
        grade.fontPoints = 6;
        grade.borders = true;
        XlsCellStyle negrito = grade;
        negrito.bold = true;
        XlsCellStyle valor = grade;
        valor.format = QStringLiteral("0.00");
        // Counts the characters of the longest text per column, headings included. The factor 0.6
        // used at the end is the 6-point grid font over the 10-point base, and the 1 is a margin:
        // 10 characters give a width of 7.
        std::vector<qsizetype> largura(std::size_t(n), 0);
        for (int c = 0; c < n; ++c) {
            const QString nome = DS.FieldAt(c).DisplayName();
            planilha.writeText(6, c, nome, negrito);
            largura[std::size_t(c)] = nome.size();
        }
        int linha = 7;
        for (DS.First(); !DS.Eof(); DS.Next(), ++linha) {
            for (int c = 0; c < n; ++c) {
                const Field& f = DS.FieldAt(c);
                const XlsCellStyle& estilo = c == 1 ? negrito : c >= 2 ? valor : grade;
                // A blank cell still gets its borders, and a missing fare does not appear as 0.00.
                if (f.IsNull()) {
                    planilha.writeBlank(linha, c, estilo);
                } else if (c >= 2 && gradeTarifa::numerico(f)) {
                    // Written as a number so that the sheet can calculate with it; the width is
                    // measured on the two-decimal text that the cell's format will show.
                    planilha.writeNumber(linha, c, f.AsCurrency().toDouble(), estilo);
                    largura[std::size_t(c)] =
                        std::max(largura[std::size_t(c)], QString::number(f.AsCurrency().toDouble(), 'f', 2).size());
                } else {
                    const QString texto = f.DisplayText();
                    planilha.writeText(linha, c, texto, estilo);
                    largura[std::size_t(c)] = std::max(largura[std::size_t(c)], texto.size());
                }
            }
        }
        // Fitted to the longest text of each column, in characters of the sheet's 10-point font.
        for (int c = 0; c < n; ++c)
            planilha.setColumnWidth(c, double(largura[std::size_t(c)]) * 0.6 + 1);
        planilha.save(NomeArquivo);
    } catch (const Exception& e) {
        // An Exception raised in the body, the column limit included, leaves with this heading
        // before its own text; exceptions of other types pass through unchanged.
        throw Exception(QStringLiteral("Erro ao instanciar o MS-Excel.\r\n\r\n") + e.message());
    }
}

QByteArray PaginaGradeTarifaHtml(DataSet& DS, const TCabecalhoGradeTarifa& Cabecalho)
{
    const auto celulaCabecalho = [](const QString& rotulo, const QString& valor) {
        // Both values go into a single arg call, which replaces the markers in one pass: a "%2"
        // inside a name stays as text.
        return QStringLiteral("<tr><td class=\"Cabecalho\">%1</td><td class=\"Cabecalho\">%2</td></tr>")
            .arg(gradeTarifa::html(rotulo), gradeTarifa::html(valor));
    };
    QStringList linhas;
    // The charset declared here has to match the bytes that latin1() produces below.
    linhas
        << QStringLiteral(
               "<html><head><title>Grade de tarifas</title>"
               "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">"
               "<style type=\"text/css\">"
               "body, td, th, p { font-family: Arial Narrow, Arial, sans-serif; font-size: 10px; } "
               ".Titulo { font-family: Arial Narrow, Arial, sans-serif; font-weight: bold; font-size: 20px; } "
               ".Cabecalho { font-size: 14px; padding: 5px; border-width: 0px; } "
               ".Tabela { border-collapse: collapse; border-color: black; } "
               ".Celula { padding: 2px; border-width: 1px; border-style: solid; }"
               "</style></head>"
               "<body bgcolor=\"#FFFFFF\"><center><p class=\"Titulo\">Grade de tarifas</p><table class=\"Cabecalho\">")
               + celulaCabecalho(
                   QStringLiteral("Empresa:"),
                   gradeTarifa::juntar(Cabecalho.Empresa_Codigo, Cabecalho.Empresa_Nome, QStringLiteral(" - ")))
               + celulaCabecalho(
                   QStringLiteral("Linha:"),
                   gradeTarifa::juntar(Cabecalho.Linha_Codigo, Cabecalho.Linha_Descricao, QStringLiteral(" - ")))
               + celulaCabecalho(QStringLiteral("Tipo de veículo:"),
                                 gradeTarifa::juntar(Cabecalho.TipoVeiculo_Id, Cabecalho.TipoVeiculo_Descricao,
                                                     QStringLiteral(" - ")))
               + celulaCabecalho(QStringLiteral("Data:"), Cabecalho.DataVigencia)
               + QStringLiteral("</table><br><br><table class=\"Tabela\">");
    linhas << QStringLiteral("<tr>");
    for (int c = 0; c < DS.FieldCount(); ++c)
        linhas << QStringLiteral("<th class=\"Celula\">%1</th>").arg(gradeTarifa::html(DS.FieldAt(c).DisplayName()));
    linhas << QStringLiteral("</tr>");
    for (DS.First(); !DS.Eof(); DS.Next()) {
        linhas << QStringLiteral("<tr>");
        for (int c = 0; c < DS.FieldCount(); ++c) {
            const Field& f = DS.FieldAt(c);
            // The display text carries the field's format, so a grid fare appears as it does on
            // screen, such as 1,234.50 or the local equivalent.
            const QString texto = f.IsNull() ? QString() : f.DisplayText();
            // An empty cell gets a non-breaking space to keep its box from collapsing. It is added
            // outside html(), which would turn it into visible text.
            linhas << QStringLiteral("<td class=\"Celula\" align=\"%1\">%2</td>")
                          .arg(gradeTarifa::numerico(f) ? QStringLiteral("right") : QStringLiteral("left"),
                               texto.isEmpty() ? QStringLiteral("&nbsp;") : gradeTarifa::html(texto));
        }
        linhas << QStringLiteral("</tr>");
    }
    linhas << QStringLiteral("</table></center></body></html>");
    QByteArray pagina;
    // Encoding comes last, on fragments already escaped, so the numeric references it adds remain
    // intact.
    for (const QString& l : linhas)
        pagina += gradeTarifa::latin1(l) + "\r\n";
    return pagina;
}

void ExportarGradeTarifaHtml(DataSet& DS, const TCabecalhoGradeTarifa& Cabecalho, const QString& NomeArquivo)
{
    // The page is complete in memory before the file is opened, so an error while reading the data
    // leaves the file untouched.
    const QByteArray pagina = PaginaGradeTarifaHtml(DS, Cabecalho);
    OsSaveFile arquivo(NomeArquivo);
    // The steps run in order and stop at the first failure: a short write counts as one, and
    // commit is then not reached.
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(pagina) != pagina.size() || !arquivo.commit())
        throw EInOutError(
            QStringLiteral("Não foi possível gravar o arquivo \"%1\".\n%2").arg(NomeArquivo, arquivo.errorString()));
}
