/*
 * Writes a form layout with its fields to a single-table file, loads such a file back and
 * duplicates a layout inside the database. The file's first record holds the header and each later
 * record one field, all over the same set of columns, so export and import depend on one column
 * list and on where it is split. The two describing functions give the datasets their columns,
 * ranges and defaults, and the private opening helpers bind the filters to them. Import and clone
 * each write header and fields within one transaction and return the id of the header they wrote.
 */
#include "ArquivoFormulario.h"

#include "Exception.h"
#include "KyDBClient.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyZDataSet.h"
#include "SqlTransaction.h"

#include <QFileInfo>

#include <deque>
#include <iterator>

namespace formularios {
namespace {

// Takes the file's name and then the reason, which is either the loader's own message or one of
// the checks' in ImportarFormulario.
const QString SArquivoInvalido = QStringLiteral("O arquivo %s não é um arquivo de formulário: %s");

// Nome is the column's name both in the file and in the database, which lets the copies go by name
// without a mapping. Tamanho counts for the text columns and is 0 for the numbers.
struct TColunaArquivo {
    const char* Nome;
    TFieldType Tipo;
    int Tamanho;
};
// The file's columns in their order: the header's four, then the field's twelve.
constexpr TColunaArquivo kColunas[] = {
    {"Descricao", ftString, 50},     {"Largura", ftSmallint, 0},
    {"Altura", ftSmallint, 0},       {"LPP", ftString, 4},
    {"Nome", ftString, 30},          {"Esquerda", ftSmallint, 0},
    {"Superior", ftSmallint, 0},     {"Prefixo", ftString, 50},
    {"Sufixo", ftString, 50},        {"FonteNome", ftString, 30},
    {"FonteTamanho", ftSmallint, 0}, {"FonteNegrito", ftSmallint, 0},
    {"FonteItalico", ftSmallint, 0}, {"FonteSublinhado", ftSmallint, 0},
    {"Imprimir", ftSmallint, 0},     {"FormatarValor", ftSmallint, 0},
};
// Splits kColunas: indexes 0 to 3 belong to the header, 4 to 15 to a field. A new header column
// has to go before "Nome" and raise this number. Any column added to the list also makes import
// refuse files saved without it.
constexpr int kColunasCabecalho = 4;

// Shared by the columns that may be changed after insertion. Formulario_Id leaves ffModify out, so
// a field is given its form when inserted and is not moved to another.
constexpr TKyMetaFieldFlags Gravado = ffInsert | ffModify | ffHistory;

// Import accepts any of these for a text column, so a file that declares its texts as wide or memo
// still loads.
bool textual(TFieldType t)
{
    return t == ftString || t == ftWideString || t == ftFixedChar || t == ftMemo;
}

// The counterpart for the numeric columns: only the kind is checked, not the width, so a number
// stored as ftLargeint is accepted where export writes ftSmallint.
bool inteiro(TFieldType t)
{
    return t == ftSmallint || t == ftInteger || t == ftWord || t == ftLargeint;
}

// The fields of the header whose id is given, in line and column order.
void abrirCampos(TKyZDataSet& campos, SqlConnection& c, int formulario)
{
    // Passing false puts the :Formulario_Id condition into the filter; its value has to be bound
    // before the dataset is opened.
    DescreverCampos(campos, c, false);
    campos.Params().Add(QStringLiteral("Formulario_Id")).setValue(Variant(formulario));
    campos.Open();
    // Read-only for the screen's grid; here the file and the clone give each field its layout.
    campos.FieldByName("Formulario_Id").setReadOnly(false);
}

void abrirFormulario(TKyZDataSet& f, SqlConnection& c, const char* filtro, const SqlBinds& valores)
{
    // The filter names its parameters with a colon and the binds name them without it. A filter
    // that has no parameters goes with an empty list.
    DescreverFormulario(f, c, filtro);
    for (const SqlBind& v : valores)
        f.Params().Add(QString::fromLatin1(v.name)).setValue(v.value);
    f.Open();
}

} // namespace

// The caller chooses the rows through Filtro and binds its parameters before opening. Width and
// height are limited to 1 to 32767, the top being the largest smallint. The order by id settles
// which form comes first when a filter matches several.
void DescreverFormulario(TKyZDataSet& Formulario, SqlConnection& Conexao, const char* Filtro)
{
    Formulario.setConnection(&Conexao);
    Formulario.setIdField(QStringLiteral("Id"));
    // clang-format off
    Formulario.Metadata().Describe({.TableName = "Formulario", .Filter = Filtro, .Order = "Formulario.Id"}, {
        {.FieldName = "Id", .Origin = "Formulario.Id", .DataType = ftInteger, .DisplayLabel = "Ident.",
         .DisplayWidth = 8, .Flags = ffKey | ffReadOnly},
        {.FieldName = "Descricao", .Origin = "Formulario.Descricao", .DataType = ftString, .Size = 50,
         .DisplayLabel = "Descrição", .DisplayWidth = 50, .Flags = Gravado | ffRequired},
        {.FieldName = "Largura", .Origin = "Formulario.Largura", .DataType = ftSmallint, .DisplayLabel = "Largura",
         .DisplayWidth = 6, .Flags = Gravado | ffRequired, .MinValue = 1, .MaxValue = 32767},
        {.FieldName = "Altura", .Origin = "Formulario.Altura", .DataType = ftSmallint, .DisplayLabel = "Altura",
         .DisplayWidth = 6, .Flags = Gravado | ffRequired, .MinValue = 1, .MaxValue = 32767},
        {.FieldName = "LPP", .Origin = "Formulario.LPP", .DataType = ftString, .Size = 4, .DisplayLabel = "LPP",
         .DisplayWidth = 6, .DefaultValue = "Seis", .Flags = Gravado | ffRequired},
    });
    // clang-format on
}

// With Detalhe true the description has no filter of its own, so the caller must restrict the rows
// to one form. Fields come from top to bottom, then left to right, with the id breaking ties:
// positions (10, 50), (20, 1) and (10, 5), as top and left, are read as (10, 5), (10, 50), (20,
// 1).
void DescreverCampos(TKyZDataSet& Campos, SqlConnection& Conexao, bool Detalhe)
{
    Campos.setConnection(&Conexao);
    Campos.setIdField(QStringLiteral("Id"));
    // The origins' texts live until the description has copied them.
    std::deque<QByteArray> origens;
    // Describes a flag stored as 0 or 1: marca("Imprimir", "Imprimir", 1) gives the origin
    // "FormularioCampo.Imprimir" with default 1. A deque does not move its elements when it grows
    // at the end, so the pointers taken in earlier calls remain valid.
    const auto marca = [&origens](const char* nome, const char* rotulo, int padrao) {
        origens.push_back(QByteArray("FormularioCampo.") + nome);
        return TKyMetaFieldDef{.FieldName = nome,
                               .Origin = origens.back().constData(),
                               .DataType = ftSmallint,
                               .DisplayLabel = rotulo,
                               .DisplayWidth = 3,
                               .DefaultValue = padrao,
                               .Flags = Gravado | ffRequired,
                               .MinValue = 0,
                               .MaxValue = 1};
    };
    // clang-format off
    Campos.Metadata().Describe({.TableName = "FormularioCampo",
                                .Filter = Detalhe ? nullptr : "FormularioCampo.Formulario_Id = :Formulario_Id",
                                .Order = "FormularioCampo.Superior, FormularioCampo.Esquerda, FormularioCampo.Id"}, {
        {.FieldName = "Id", .Origin = "FormularioCampo.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "Formulario_Id", .Origin = "FormularioCampo.Formulario_Id", .DataType = ftInteger,
         .Flags = ffInsert | ffReadOnly | ffHide | ffHistory},
        {.FieldName = "Nome", .Origin = "FormularioCampo.Nome", .DataType = ftString, .Size = 30, .DisplayLabel = "Nome",
         .DisplayWidth = 25, .Flags = Gravado | ffRequired},
        {.FieldName = "Superior", .Origin = "FormularioCampo.Superior", .DataType = ftSmallint,
         .DisplayLabel = "Superior", .DisplayWidth = 6, .Flags = Gravado | ffRequired, .MinValue = 0, .MaxValue = 32767},
        {.FieldName = "Esquerda", .Origin = "FormularioCampo.Esquerda", .DataType = ftSmallint,
         .DisplayLabel = "Esquerda", .DisplayWidth = 6, .Flags = Gravado | ffRequired, .MinValue = 0, .MaxValue = 32767},
        {.FieldName = "Prefixo", .Origin = "FormularioCampo.Prefixo", .DataType = ftString, .Size = 50,
         .DisplayLabel = "Prefixo", .DisplayWidth = 10, .Flags = Gravado},
        {.FieldName = "Sufixo", .Origin = "FormularioCampo.Sufixo", .DataType = ftString, .Size = 50,
         .DisplayLabel = "Sufixo", .DisplayWidth = 10, .Flags = Gravado},
        {.FieldName = "FonteNome", .Origin = "FormularioCampo.FonteNome", .DataType = ftString, .Size = 30,
         .DisplayLabel = "Fonte", .DisplayWidth = 20, .Flags = Gravado | ffHide},
        {.FieldName = "FonteTamanho", .Origin = "FormularioCampo.FonteTamanho", .DataType = ftSmallint,
         .DisplayLabel = "Tamanho", .DisplayWidth = 2, .DefaultValue = 10, .Flags = Gravado | ffRequired,
         .MinValue = 1, .MaxValue = 127},
        marca("FonteNegrito", "Negrito", 0),
        marca("FonteItalico", "Itálico", 0),
        marca("FonteSublinhado", "Sublinhado", 0),
        marca("Imprimir", "Imprimir", 1),
        marca("FormatarValor", "Formatar valor", 1),
    });
    // clang-format on
}

void CriarTabelaArquivo(TKyClientDataSet& Tabela)
{
    // Closing and clearing first lets a table that was already in use be given this structure; it
    // ends open and empty.
    Tabela.Close();
    Tabela.FieldDefs().Clear();
    for (const TColunaArquivo& c : kColunas)
        Tabela.FieldDefs().Add(QString::fromLatin1(c.Nome), c.Tipo, c.Tamanho);
    Tabela.CreateDataSet();
}

void ExportarFormulario(SqlConnection& Conexao, int Formulario_Id, const QString& Arquivo)
{
    TKyZDataSet formulario;
    abrirFormulario(formulario, Conexao, "Formulario.Id = :Formulario_Id", {{"Formulario_Id", Formulario_Id}});
    // An unknown id stops here, before the file is touched.
    if (formulario.IsEmpty())
        RaiseError(QStringLiteral("Nenhum formulário foi encontrado."));
    TKyClientDataSet tabela;
    CriarTabelaArquivo(tabela);
    // The header must be the first record, since import recognises it by position alone. Its
    // twelve field columns stay unset.
    tabela.Append();
    for (int i = 0; i < kColunasCabecalho; ++i) {
        const QString nome = QString::fromLatin1(kColunas[i].Nome);
        tabela.FieldByName(nome).setAsString(formulario.FieldByName(nome).AsString());
    }
    tabela.Post();
    TKyZDataSet campos;
    abrirCampos(campos, Conexao, Formulario_Id);
    // Follows the order set in DescreverCampos, so the file lists the fields by position on the
    // form and not by when they were created.
    for (campos.First(); !campos.Eof(); campos.Next()) {
        tabela.Append();
        for (int i = kColunasCabecalho; i < int(std::size(kColunas)); ++i) {
            const QString nome = QString::fromLatin1(kColunas[i].Nome);
            const Field& origem = campos.FieldByName(nome);
            // An empty prefix, suffix or font name stays unset in the file, so import reads it
            // back as null.
            if (!origem.IsNull())
                tabela.FieldByName(nome).setValue(origem.Value());
        }
        tabela.Post();
    }
    // Written once everything has been read, so a failure in the queries leaves any existing file
    // as it was.
    tabela.SaveToFile(Arquivo);
}

// A form with the same description is replaced and keeps its id, so references to it still hold;
// otherwise a new one is created. The id returned is that of the form written in either case.
int ImportarFormulario(SqlConnection& Conexao, const QString& Arquivo)
{
    TKyClientDataSet tabela;
    try {
        tabela.LoadFromFile(Arquivo);
    } catch (const Exception& e) {
        // Load failures are raised again with the file's name, without its folder, and the
        // original message as the reason.
        RaiseErrorFmt(SArquivoInvalido, {QFileInfo(Arquivo).fileName(), e.message()});
    }
    // Every column present with a type of its kind before anything is written.
    for (const TColunaArquivo& c : kColunas) {
        // A missing column and one of the wrong kind give the same message: "Largura" held as text
        // is refused, while a wider integer passes.
        const Field* f = tabela.FindField(QString::fromLatin1(c.Nome));
        const QString motivo = QStringLiteral("coluna %1 ausente ou de outro tipo").arg(QLatin1String(c.Nome));
        if (!f || (c.Tipo == ftString ? !textual(f->DataType()) : !inteiro(f->DataType())))
            RaiseErrorFmt(SArquivoInvalido, {QFileInfo(Arquivo).fileName(), motivo});
    }
    tabela.First();
    // The description is the key that finds the form to replace, so a header without one is
    // refused, as is a file with no records.
    if (tabela.Eof() || tabela.FieldByName("Descricao").AsString().trimmed().isEmpty())
        RaiseErrorFmt(SArquivoInvalido,
                      {QFileInfo(Arquivo).fileName(), QStringLiteral("cabeçalho do formulário ausente")});

    // Opened only after the file has passed its checks. An exception from here on leaves before
    // the commit, so deleted fields and a half-written layout are not committed.
    SqlTransaction tx(Conexao);
    TKyZDataSet formulario;
    // When several forms share the description, the one with the lowest id is replaced, as the
    // dataset is ordered by id and stands on its first row.
    abrirFormulario(formulario, Conexao, "Formulario.Descricao = :Descricao",
                    {{"Descricao", tabela.FieldByName("Descricao").AsString()}});
    // Kept in a variable because the dataset is no longer empty after Append and Post, while the
    // deletion of the old fields further down still needs the answer.
    const bool substitui = !formulario.IsEmpty();
    if (substitui)
        formulario.Edit();
    else
        formulario.Append();
    for (int i = 0; i < kColunasCabecalho; ++i) {
        const QString nome = QString::fromLatin1(kColunas[i].Nome);
        formulario.FieldByName(nome).setValue(tabela.FieldByName(nome).Value());
    }
    formulario.Post();
    // Read after Post, because a new form has no id before it is inserted.
    const int id = formulario.FieldByName("Id").AsInteger();
    TKyZDataSet campos;
    abrirCampos(campos, Conexao, id);
    // The old fields are removed as a whole and not matched by name: a form of 12 fields replaced
    // by a file of 9 ends with 9. Each deletion shortens the dataset, so the loop goes back to the
    // first row until none is left.
    if (substitui)
        while (!campos.IsEmpty()) {
            campos.First();
            campos.Delete();
        }
    // Starts with Next to step over the header, on which the table still stands. A file holding
    // just the header gives a form without fields.
    for (tabela.Next(); !tabela.Eof(); tabela.Next()) {
        campos.Append();
        // The file carries no ids, so the link comes from the form just written; this is what lets
        // a layout be loaded into another database.
        campos.FieldByName("Formulario_Id").setValue(Variant(id));
        for (int i = kColunasCabecalho; i < int(std::size(kColunas)); ++i) {
            const QString nome = QString::fromLatin1(kColunas[i].Nome);
            campos.FieldByName(nome).setValue(tabela.FieldByName(nome).Value());
        }
        campos.Post();
    }
    tx.commit();
    return id;
}

int ClonarFormulario(SqlConnection& Conexao, int Formulario_Id)
{
    SqlTransaction tx(Conexao);
    TKyZDataSet origem;
    abrirFormulario(origem, Conexao, "Formulario.Id = :Formulario_Id", {{"Formulario_Id", Formulario_Id}});
    if (origem.IsEmpty())
        RaiseError(QStringLiteral("Nenhum registro encontrado."));
    TKyZDataSet copia;
    // A key is not null, so the filter matches no row and opens an empty dataset that serves only
    // for inserting.
    abrirFormulario(copia, Conexao, "Formulario.Id IS NULL", {});
    copia.Append();
    // The prefix sets the copy's description apart from the original's, which matters because
    // import finds the form to replace by that text.
    copia.FieldByName("Descricao").setAsString(SCopiaDe + origem.FieldByName("Descricao").AsString());
    for (const char* nome : {"Largura", "Altura", "LPP"})
        copia.FieldByName(QLatin1String(nome)).setValue(origem.FieldByName(QLatin1String(nome)).Value());
    copia.Post();
    const int id = copia.FieldByName("Id").AsInteger();
    TKyZDataSet campos;
    abrirCampos(campos, Conexao, Formulario_Id);
    // The source is read through one dataset and the copies are inserted through another, so the
    // new rows do not disturb the loop over the old ones.
    TKyZDataSet novos;
    abrirCampos(novos, Conexao, id);
    for (campos.First(); !campos.Eof(); campos.Next()) {
        novos.Append();
        // Goes through every described column instead of kColunas, so a column added to
        // DescreverCampos is cloned without a change here. Id is skipped because each copy needs a
        // key of its own.
        for (int i = 0; i < campos.FieldCount(); ++i) {
            const QString nome = campos.FieldAt(i).FieldName();
            if (nome != QLatin1String("Id"))
                novos.FieldByName(nome).setValue(campos.FieldAt(i).Value());
        }
        // Must come after the loop, which has just copied the source's Formulario_Id; set before
        // it, the value would be overwritten and the new fields would join the original form.
        novos.FieldByName("Formulario_Id").setValue(Variant(id));
        novos.Post();
    }
    tx.commit();
    return id;
}

} // namespace formularios
