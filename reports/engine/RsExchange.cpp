/*
 * Carries a stored report between the database and a JSON file. Two column tables drive both
 * directions: RsExportar builds its SELECTs and field definitions from them, and RsImportar uses
 * them to recognise, check and insert what a file holds. An import reads and checks the whole file
 * before it opens the transaction that replaces the report, so a refused file never touches the
 * tables. ExportarRelatorio and ImportarRelatorio add the file dialog, the disk access and the
 * messages.
 */
#include "RsExchange.h"

#include "RsDados.h"
#include "RsLayout.h"

#include "DataSet.h"
#include "Exception.h"
#include "Field.h"
#include "Formats.h"
#include "KyGridExport.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "OsFile.h"
#include "SqlConnection.h"
#include "SqlTransaction.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QSet>
#include <QStringDecoder>
#include <QStringList>

#include <span>
#include <vector>

namespace {
namespace rsexchange {

const QString SNenhumRelatorio = QStringLiteral("Nenhum relatório foi encontrado.");

// Decides how a value is written to the file, which JSON values are accepted back, and whether a
// length limit applies.
enum class Tipo { Inteiro, Texto, Memo };

// One column of a table. The same name serves as SQL column, bind name and field name in the file.
struct Campo {
    const char* nome;
    Tipo tipo;
    // The most characters an import accepts for a Texto column; 0 for the other kinds, which have
    // no such check.
    int tamanho;
};

constexpr Campo I(const char* nome)
{
    return {nome, Tipo::Inteiro, 0};
}
constexpr Campo S(const char* nome, int tamanho)
{
    return {nome, Tipo::Texto, tamanho};
}

// The report's image in the order exchange files have always had, then the columns earlier
// files left out, carried so that a round trip loses nothing.
// clang-format off
constexpr Campo CamposGeraLst[] = {
    I("Codigo"), I("Numero"), S("Titulo", 32), S("SubTitulo", 64), {"SQL", Tipo::Memo, 0},
    I("LPP"), I("Formulario"), I("Fonte"),
    I("FonteQuebra1"), I("FonteQuebra2"), I("FonteQuebra3"), I("FonteQuebra4"), I("FonteQuebra5"),
    I("LinDetalhe"), I("LinQuebra1"), I("LinQuebra2"), I("LinQuebra3"), I("LinRodape"), I("QteColunas"),
    S("Quebra1", 50), S("Quebra2", 50), S("Quebra3", 50), S("Quebra4", 50),
    S("Quebra5", 50), S("Quebra6", 50), S("Quebra7", 50), S("Quebra8", 50),
    I("NewPage1"), I("NewPage2"), I("NewPage3"), I("Espaco1"), I("Espaco2"), I("Espaco3"),
    I("Cabecalho"), I("QtdLinhas"), I("TituloColunaQuebra1"), I("TituloColunaQuebra2"), I("TituloColunaQuebra3"),
    I("Documento"), I("Bloqueio"),
    I("ImpRodape1"), I("ImpRodape2"), I("ImpRodape3"), I("ImpRodape4"),
    I("RepeteQuebraPagina1"), I("RepeteQuebraPagina2"), I("RepeteQuebraPagina3"), I("TotalLinhas"),
};

// Relatorio must stay first: RsImportar takes entry 0 to fill in the owner of elements whose file
// lacks that column.
constexpr Campo CamposGeraDet[] = {
    I("Relatorio"), I("Ordem"), S("NomeCampo", 255), S("TituloCampo", 255), S("MascCampo", 20),
    I("SizeCampo"), I("Linha"), I("Coluna"), I("Imprimir"), I("Totalizar"), S("Tipo", 1), S("Contar", 1),
    I("Negrito"), I("Cor"), I("Direita"), I("Italico"), I("Centralizado"), I("Quebra"),
};
// clang-format on

QString nomeDe(const Campo& c)
{
    return QString::fromLatin1(c.nome);
}

// These words are part of the file format. lerImagem compares them with the file's own, so
// changing one would make it refuse files already written.
QString tipoNoArquivo(Tipo t)
{
    switch (t) {
    case Tipo::Inteiro: return QStringLiteral("integer");
    case Tipo::Texto: return QStringLiteral("string");
    case Tipo::Memo: break;
    }
    return QStringLiteral("blob");
}

// The backquotes are needed because a column such as SQL has the name of a reserved word.
QString colunas(std::span<const Campo> campos)
{
    QStringList nomes;
    for (const Campo& c : campos)
        nomes << QLatin1Char('`') + nomeDe(c) + QLatin1Char('`');
    return nomes.join(QStringLiteral(", "));
}

// ---- Export ----

// The version written; version 1 carried a blob's text as it is.
constexpr int VersaoArquivo = 2;

// Null text and null memos are written as empty strings, so they come back from an import as empty
// and not as null. A null integer becomes 0 unless `nuloPermitido` keeps it.
QJsonValue valorNoArquivo(const Field& f, const Campo& c, bool nuloPermitido)
{
    // A memo travels as the Base64 of its UTF-8 bytes; the text "A" is written as "QQ==".
    if (c.tipo == Tipo::Memo)
        return QString::fromLatin1((f.IsNull() ? QByteArray() : f.AsString().toUtf8()).toBase64());
    if (c.tipo != Tipo::Inteiro)
        return f.IsNull() ? QString() : f.AsString();
    if (f.IsNull())
        return nuloPermitido ? QJsonValue(QJsonValue::Null) : QJsonValue(0);
    return QJsonValue(qint64(f.AsInt64()));
}

// Reads from the current record to the end, so `q` must be freshly opened, and it is left at Eof.
// Each row is an array in the order of `campos`, the same order as the definitions, which is how
// an import pairs values with names.
QJsonObject imagem(DataSet& q, std::span<const Campo> campos, bool nulosDaChave)
{
    QJsonArray definicoes;
    for (const Campo& c : campos)
        definicoes.append(QJsonObject{{QStringLiteral("nome"), nomeDe(c)},
                                      {QStringLiteral("tipo"), tipoNoArquivo(c.tipo)},
                                      {QStringLiteral("tamanho"), c.tamanho}});
    // The fields are looked up by name once, not for every row; the same Field objects give the
    // new record's values after each Next.
    std::vector<const Field*> fields;
    for (const Campo& c : campos)
        fields.push_back(&q.FieldByName(c.nome));
    QJsonArray linhas;
    for (; !q.Eof(); q.Next()) {
        QJsonArray linha;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            // Only the report's number and id keep a null in the file.
            const QString nome = nomeDe(campos[i]);
            const bool nulo = nulosDaChave && (nome == QLatin1String("Codigo") || nome == QLatin1String("Numero"));
            linha.append(valorNoArquivo(*fields[i], campos[i], nulo));
        }
        linhas.append(linha);
    }
    return QJsonObject{{QStringLiteral("campos"), definicoes}, {QStringLiteral("linhas"), linhas}};
}

// ---- Import ----

struct Valor {
    // Points into one of the static column tables, so it stays valid however long the row is kept.
    const Campo* campo;
    Variant valor;
};
using Linha = std::vector<Valor>;

// Ends every refusal of a file with the same opening words. Since it does not return, the checks
// that call it need no else branch.
[[noreturn]] void invalido(const QString& motivo)
{
    RaiseErrorFmt(QStringLiteral("Arquivo de relatório inválido: %s"), {motivo});
}

// Converts one JSON value to what the INSERT binds. It returns false instead of raising, because
// only lerImagem knows the row and part to name in the message. Null is accepted for every kind of
// column.
bool paraBanco(const QJsonValue& v, const Campo& c, int versao, Variant& saida)
{
    if (v.isNull()) {
        saida = Variant::null();
        return true;
    }
    if (c.tipo == Tipo::Inteiro) {
        // A whole number: any other value reads differently with the two defaults.
        const qint64 a = v.toInteger(0);
        // 2.5 gives 0 with the first default and 1 with the second, so it is refused, while 7
        // gives 7 both times. The text "7" fails isDouble.
        if (!v.isDouble() || a != v.toInteger(1))
            return false;
        saida = Variant(static_cast<long long>(a));
        return true;
    }
    if (!v.isString())
        return false;
    if (c.tipo == Tipo::Memo && versao >= 2) {
        // Base64 of UTF-8 text, nothing else.
        const auto bytes =
            QByteArray::fromBase64Encoding(v.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        // Encoding the bytes again must give back the same text. "QR==" stands for the same byte
        // as "QQ==" but is not its normal form, so it is refused.
        if (!bytes || QString::fromLatin1(bytes.decoded.toBase64()) != v.toString())
            return false;
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString texto = utf8.decode(bytes.decoded);
        // The decoding happens when the result becomes a QString, so the error can only be asked
        // for after the line above.
        if (utf8.hasError())
            return false;
        saida = texto;
        return true;
    }
    // Reached by Texto columns and by the memos of version 1 files, whose text is taken as it
    // stands.
    saida = v.toString();
    return true;
}

// Matches columns by name, so a file may list them in any order. A row holds only the known
// columns the file names; one it leaves out is absent from the result, not null, and inserir then
// leaves it to the table's default.
std::vector<Linha> lerImagem(const QJsonObject& raiz, const QString& parte, std::span<const Campo> campos, int versao)
{
    const QJsonValue valor = raiz.value(parte);
    const QJsonObject img = valor.toObject();
    // toObject gives an empty object for a value of another type, so the type is asked of the
    // original value too.
    if (!valor.isObject() || !img.value(QStringLiteral("campos")).isArray()
        || !img.value(QStringLiteral("linhas")).isArray())
        invalido(QStringLiteral("a parte %1 está ausente ou incompleta").arg(parte));
    const QJsonArray definicoes = img.value(QStringLiteral("campos")).toArray();

    // Where each known column stands in the rows; fields of later versions are passed over.
    std::vector<std::pair<qsizetype, const Campo*>> posicoes;
    QSet<QString> vistos;
    for (qsizetype i = 0; i < definicoes.size(); ++i) {
        const QJsonObject definicao = definicoes[i].toObject();
        const QString nome = definicao.value(QStringLiteral("nome")).toString();
        if (nome.isEmpty())
            invalido(QStringLiteral("a parte %1 tem um campo sem nome").arg(parte));
        // Compared in lower case, as the column match below ignores case. Two definitions of one
        // column would otherwise name it twice in the INSERT.
        if (vistos.contains(nome.toLower()))
            invalido(QStringLiteral("o campo %1 aparece duas vezes na parte %2").arg(nome, parte));
        vistos.insert(nome.toLower());
        // Earlier files named no type; a type named is one of ours, and a known field's is its own.
        const QJsonValue tipo = definicao.value(QStringLiteral("tipo"));
        if (!tipo.isUndefined()
            && !QStringList{QStringLiteral("integer"), QStringLiteral("string"), QStringLiteral("blob")}.contains(
                tipo.toString()))
            invalido(QStringLiteral("o campo %1 da parte %2 tem um tipo desconhecido").arg(nome, parte));
        for (const Campo& c : campos) {
            if (nome.compare(QLatin1String(c.nome), Qt::CaseInsensitive) != 0)
                continue;
            if (!tipo.isUndefined() && tipo.toString() != tipoNoArquivo(c.tipo))
                invalido(QStringLiteral("o campo %1 da parte %2 deveria ser do tipo %3")
                             .arg(nome, parte, tipoNoArquivo(c.tipo)));
            // Keeps the index in the file's row beside the column. The address stays valid because
            // `campos` views a static table, not a copy.
            posicoes.emplace_back(i, &c);
        }
    }

    std::vector<Linha> linhas;
    const QJsonArray valores = img.value(QStringLiteral("linhas")).toArray();
    for (qsizetype r = 0; r < valores.size(); ++r) {
        const QJsonArray linha = valores[r].toArray();
        // The count includes the columns passed over, since the positions refer to the full row. A
        // shorter row would make the indexing below run past its end.
        if (!valores[r].isArray() || linha.size() != definicoes.size())
            invalido(QStringLiteral("a linha %1 da parte %2 não tem um valor para cada campo").arg(r + 1).arg(parte));
        Linha l;
        for (const auto& [posicao, campo] : posicoes) {
            Variant v;
            if (!paraBanco(linha[posicao], *campo, versao, v))
                invalido(QStringLiteral("o valor do campo %1 na linha %2 da parte %3 não é válido")
                             .arg(nomeDe(*campo))
                             .arg(r + 1)
                             .arg(parte));
            // Checked here so that the message can name field and row: a Titulo of 33 characters
            // is refused, as its limit is 32. Memos have no limit here.
            if (campo->tipo == Tipo::Texto && v.toString().size() > campo->tamanho)
                invalido(QStringLiteral("o valor do campo %1 na linha %2 da parte %3 passa de %4 caracteres")
                             .arg(nomeDe(*campo))
                             .arg(r + 1)
                             .arg(parte)
                             .arg(campo->tamanho));
            l.push_back({campo, v});
        }
        linhas.push_back(std::move(l));
    }
    return linhas;
}

// A null pointer means the file has no such column, while a pointer to a null Variant means the
// column is there without a value. The pointer holds only until the row is changed.
const Variant* valorDe(const Linha& linha, const char* nome)
{
    for (const Valor& v : linha) {
        if (qstrcmp(v.campo->nome, nome) == 0)
            return &v.valor;
    }
    return nullptr;
}

// The table and column names put into the statement come from literals and the column tables; the
// file's values go in as binds. Columns missing from `linha` are not named.
void inserir(SqlConnection& connection, const QString& tabela, const Linha& linha)
{
    QStringList nomes, marcas;
    SqlBinds binds;
    for (const Valor& v : linha) {
        nomes << QLatin1Char('`') + nomeDe(*v.campo) + QLatin1Char('`');
        marcas << QLatin1Char(':') + nomeDe(*v.campo);
        binds.emplace_back(v.campo->nome, v.valor);
    }
    KyExecSQL(connection,
              QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(tabela, nomes.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))),
              binds);
}

// ---- File dialogs ----

QString pastaRelatorios()
{
    // Dialogs start in the "rpt" folder beside the program, which is created on first use; mkpath
    // leaves an existing folder as it is.
    const QString pasta = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("rpt"));
    QDir().mkpath(pasta);
    return pasta;
}

// Returns an empty string when the user cancels, which both callers take as giving up without an
// error.
QString escolherArquivo(QWidget* parent, const QString& titulo, QFileDialog::AcceptMode modo)
{
    QFileDialog dlg(parent ? parent : QApplication::activeWindow(), titulo);
    dlg.setAcceptMode(modo);
    dlg.setFileMode(modo == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // Choosing an existing file replaces it, as the catalogue has always done.
    dlg.setOption(QFileDialog::DontConfirmOverwrite);
    dlg.setNameFilters(KyDialogNameFilters(QStringLiteral("Relatorio|*.rpt")));
    // A name typed without an extension gets ".rpt".
    dlg.setDefaultSuffix(QStringLiteral("rpt"));
    dlg.setDirectory(pastaRelatorios());
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return QString();
    return dlg.selectedFiles().constFirst();
}

} // namespace rsexchange
} // namespace

// Raises when the report does not exist. A report without elements is still exported, with an
// empty GeraDet row list.
QByteArray RsExportar(SqlConnection& connection, qint64 codigo)
{
    using namespace rsexchange;
    auto lst = KyOpenQuery(connection,
                           QStringLiteral("SELECT %1 FROM GeraLst WHERE Codigo = :Codigo").arg(colunas(CamposGeraLst)),
                           {{"Codigo", static_cast<long long>(codigo)}});
    if (lst->IsEmpty())
        RaiseError(SNenhumRelatorio);
    auto det = KyOpenQuery(
        connection, QStringLiteral("SELECT %1 FROM GeraDet WHERE Relatorio = :Relatorio").arg(colunas(CamposGeraDet)),
        {{"Relatorio", static_cast<long long>(codigo)}});
    const QJsonObject raiz{
        {QStringLiteral("formato"), QStringLiteral("rpt")},
        {QStringLiteral("versao"), VersaoArquivo},
        {QStringLiteral("GeraLst"), imagem(*lst, CamposGeraLst, true)},
        {QStringLiteral("GeraDet"), imagem(*det, CamposGeraDet, false)},
    };
    return QJsonDocument(raiz).toJson(QJsonDocument::Indented);
}

// The checks run from the outside in: JSON syntax, format mark, version, report row, query,
// elements. The result is the notice about the report's number, and an empty one means there is
// nothing to tell; the import is done in both cases.
QString RsImportar(SqlConnection& connection, const QByteArray& file)
{
    using namespace rsexchange;
    QJsonParseError erro;
    const QJsonDocument doc = QJsonDocument::fromJson(file, &erro);
    if (erro.error != QJsonParseError::NoError)
        invalido(QStringLiteral("o conteúdo não é um documento JSON (erro na posição %1)").arg(erro.offset));
    const QJsonObject raiz = doc.object();
    if (!doc.isObject() || raiz.value(QStringLiteral("formato")).toString() != QLatin1String("rpt"))
        invalido(QStringLiteral("o conteúdo não é um relatório exportado"));
    const QJsonValue versaoNoArquivo = raiz.value(QStringLiteral("versao"));
    const qint64 versao = versaoNoArquivo.toInteger(0);
    // The two defaults, 0 and -1, expose a version that is not whole, as 1.5 reads differently
    // with each. The range accepts versions 1 and 2.
    if (!versaoNoArquivo.isDouble() || versao != versaoNoArquivo.toInteger(-1) || versao < 1 || versao > VersaoArquivo)
        invalido(QStringLiteral("a versão do arquivo não é reconhecida"));

    const std::vector<Linha> lst = lerImagem(raiz, QStringLiteral("GeraLst"), CamposGeraLst, int(versao));
    if (lst.size() != 1)
        invalido(QStringLiteral("a parte GeraLst deve ter exatamente uma linha"));
    const Linha& relatorio = lst.front();
    const Variant* codigoNoArquivo = valorDe(relatorio, "Codigo");
    // Codigo decides which stored report is replaced, so a file without a positive one cannot be
    // imported.
    if (!codigoNoArquivo || codigoNoArquivo->isNull() || codigoNoArquivo->toInt64() <= 0)
        invalido(QStringLiteral("o campo Codigo está ausente ou sem valor"));
    const qint64 codigo = codigoNoArquivo->toInt64();
    // The query runs at every print by any user: one SELECT, or nothing for a caller's rows.
    if (const Variant* sql = valorDe(relatorio, "SQL"); sql && !sql->isNull())
        RsVerificarSQL(sql->toString(), true);

    std::vector<Linha> det = lerImagem(raiz, QStringLiteral("GeraDet"), CamposGeraDet, int(versao));
    // Every element must belong to the report in the file. When the Relatorio column is missing
    // the owner is filled in; when it is present, a null or another number refuses the whole file,
    // as the DELETE below clears only the rows of `codigo`.
    for (Linha& elemento : det) {
        const Variant* dono = valorDe(elemento, "Relatorio");
        if (!dono)
            elemento.push_back({&CamposGeraDet[0], Variant(static_cast<long long>(codigo))});
        else if (dono->isNull() || dono->toInt64() != codigo)
            invalido(QStringLiteral("há elementos de outro relatório (%1)").arg(dono->toString()));
    }

    // Deleting and inserting form one transaction, so the new report takes the old one's place
    // only at the commit.
    SqlTransaction tx(connection);
    // Elements go before their report row and come back after it, so none stands without its
    // report at any step.
    KyExecSQL(connection, QStringLiteral("DELETE FROM GeraDet WHERE Relatorio = :Relatorio"),
              {{"Relatorio", static_cast<long long>(codigo)}});
    KyExecSQL(connection, QStringLiteral("DELETE FROM GeraLst WHERE Codigo = :Codigo"),
              {{"Codigo", static_cast<long long>(codigo)}});
    inserir(connection, QStringLiteral("GeraLst"), relatorio);
    for (const Linha& elemento : det)
        inserir(connection, QStringLiteral("GeraDet"), elemento);

    QString aviso;
    const Variant* numero = valorDe(relatorio, "Numero");
    // Asked before the commit, but its answer does not stop the import; a report without a number
    // has nothing to compare.
    if (numero && !numero->isNull())
        aviso = RsNumeroEmUso(connection, numero->toInt64(), codigo);
    tx.commit();
    return aviso;
}

void ExportarRelatorio(SqlConnection& connection, qint64 codigo, QWidget* parent)
{
    using namespace rsexchange;
    // The content is built before the dialog opens, so a missing report raises before the user has
    // chosen a name.
    const QByteArray dados = RsExportar(connection, codigo);
    const QString nome = escolherArquivo(parent, QStringLiteral("Exportar relatório"), QFileDialog::AcceptSave);
    if (nome.isEmpty())
        return;
    OsSaveFile arquivo(nome);
    // The steps run in this order and the first failure ends them. Fewer bytes written than
    // `dados` holds counts as a failure, so commit is reached only with the complete content.
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(dados) != dados.size() || !arquivo.commit())
        throw EInOutError(
            QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(nome, arquivo.errorString()));
}

void ImportarRelatorio(SqlConnection& connection, QWidget* parent)
{
    using namespace rsexchange;
    const QString nome = escolherArquivo(parent, QStringLiteral("Importar relatório"), QFileDialog::AcceptOpen);
    if (nome.isEmpty())
        return;
    QFile arquivo(nome);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw EInOutError(
            QStringLiteral("Não foi possível abrir o arquivo \"%1\": %2").arg(nome, arquivo.errorString()));
    const QString aviso = RsImportar(connection, arquivo.readAll());
    // Reached only when RsImportar returned, since a refused file raises. The notice about the
    // number comes second, after the user knows the import is done.
    InfoMsg(QStringLiteral("Operação realizada com sucesso!"));
    if (!aviso.isEmpty())
        WarningMsg(aviso);
}
