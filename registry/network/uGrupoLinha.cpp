/*
 * Edits line groups as a master row, holding the description and the company, with one item row
 * for each line. The constructor lays out the pages, and Preparar describes both datasets, ties
 * their events and opens the master. A company or a line can be typed, which goes through the
 * field's OnSetText, or picked in a search, which goes through ForcarEscolha; both ways deal with
 * the stored id together with the fields shown for it. Saving an inserted or changed item passes
 * through VerificarLinhaDuplicada before the row is written.
 */
#include "uGrupoLinha.h"

#include "KyDBGrid.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "uBusca.h"
#include "uEvento.h"
#include "uRedeFormularios.h"

// Both names given to the base are fields of the item dataset, so they have to match the FieldName
// entries that Preparar describes for dsItem.
TFGrupoLinha::TFGrupoLinha(QWidget* AOwner) : TFCadGrupo("GrupoLinha_Id", "Linha_Codigo", AOwner)
{
    setObjectName(QStringLiteral("FGrupoLinha"));
    setWindowTitle(QStringLiteral("Grupos de linhas"));
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Principal", .Subtitle = "Cadastro e manutenção de grupos de linhas.",
        .Rows = {
            {.Kind = ckEdit, .Name = "edtId", .Field = "Id", .Caption = "Ident.", .Width = 8, .ReadOnly = true,
             .TabStop = false},
            {.Kind = ckEdit, .Name = "edtDescricao", .Field = "Descricao", .Caption = "Descrição", .StrZero = 5},
            {.Kind = ckComboEdit, .Name = "edtEmpresa_Codigo", .Field = "Empresa_Codigo", .Caption = "Empresa",
             .Width = 8, .OnButtonClick = [this](QObject*) { edtEmpresa_CodigoButtonClick(); }, .StrZero = 5},
            {.Kind = ckEdit, .Name = "edtEmpresa_NomeUsual", .Field = "Empresa_NomeUsual", .Beside = true,
             .ReadOnly = true, .TabStop = false},
        }});
    // clang-format on
    MontarPaginaItem("pagLinhas", "Linhas", "Cadastro e manutenção de linhas que compõem o grupo de linhas.");
    navMestreLocalizar->OnClick = [this](QObject*) { navMestreLocalizarClick(); };
}

void TFGrupoLinha::Preparar()
{
    TFCadGrupo::Preparar();
    // For GrupoLinha's own editable columns. The joined company fields carry neither ffInsert nor
    // ffModify, since they belong to other tables.
    const TKyMetaFieldFlags editado = ffInsert | ffModify | ffRequired | ffHistory;
    dsMestre->setIdField(QStringLiteral("Id"));
    // clang-format off
    dsMestre->Metadata().Describe({.TableName = "GrupoLinha",
        .Joins = "LEFT JOIN (SELECT Pessoa.Id, Pessoa.Nome, Pessoa.NomeUsual, PessoaEmpresa.Codigo FROM Pessoa"
                 " JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Pessoa.Id) AS Empresa"
                 " ON Empresa.Id = GrupoLinha.Pessoa_Id",
        .Filter = "GrupoLinha.Id IS NULL", .Order = "GrupoLinha.Id"}, {
        {.FieldName = "Id", .Origin = "GrupoLinha.Id", .DataType = ftInteger, .DisplayLabel = "Ident.",
         .Flags = ffKey | ffReadOnly},
        {.FieldName = "Descricao", .Origin = "GrupoLinha.Descricao", .DataType = ftString, .DisplayLabel = "Descrição",
         .Flags = editado},
        {.FieldName = "Empresa_Id", .Origin = "GrupoLinha.Pessoa_Id", .DataType = ftInteger,
         .DisplayLabel = "Id da empresa", .Flags = editado},
        {.FieldName = "Empresa_Codigo", .Origin = "Empresa.Codigo", .DataType = ftString, .Alignment = faRight,
         .DisplayLabel = "Código da empresa", .Flags = ffRequired,
         .OnSetText = [this](Field&, const QString& texto) {
             // GrupoLinha stores the company's id, not its code, so the typed code has to be
             // resolved into Empresa_Id; the code, name and usual name go along as the fields
             // shown for it.
             GetEvento().EmpresaSetText(*dsMestre, QStringLiteral("Empresa_Id"), QStringLiteral("Empresa_Codigo"),
                                        QStringLiteral("Empresa_Nome"), QStringLiteral("Empresa_NomeUsual"), texto);
         }},
        {.FieldName = "Empresa_Nome", .Origin = "Empresa.Nome", .DataType = ftString, .Flags = ffReadOnly},
        {.FieldName = "Empresa_NomeUsual", .Origin = "Empresa.NomeUsual", .DataType = ftString,
         .DisplayLabel = "Nome da empresa", .Flags = ffReadOnly},
    });
    // The inner join ties each item to its line, while the left joins keep a line listed even when
    // its origin or destination is not set. CONCAT gives NULL if either name is NULL, so such a
    // line appears without a description.
    dsItem->Metadata().Describe({.TableName = "GrupoLinhaItem",
        .Joins = "JOIN Linha ON Linha.Id = GrupoLinhaItem.Linha_Id"
                 " LEFT JOIN Seccionamento AS Origem ON Origem.Id = Linha.SeccionamentoOrigem_Id"
                 " LEFT JOIN Seccionamento AS Destino ON Destino.Id = Linha.SeccionamentoDestino_Id",
        .Order = "Linha.Codigo"}, {
        {.FieldName = "Id", .Origin = "GrupoLinhaItem.Id", .DataType = ftInteger, .DisplayWidth = 6,
         .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "GrupoLinha_Id", .Origin = "GrupoLinhaItem.GrupoLinha_Id", .DataType = ftInteger,
         .Flags = ffInsert | ffReadOnly | ffHide | ffHistory},
        {.FieldName = "Linha_Id", .Origin = "GrupoLinhaItem.Linha_Id", .DataType = ftInteger,
         .Flags = ffInsert | ffModify | ffReadOnly | ffHide | ffHistory},
        {.FieldName = "Linha_Codigo", .Origin = "Linha.Codigo", .DataType = ftString, .DisplayLabel = "Código",
         .DisplayWidth = 8, .Flags = ffRequired,
         .OnSetText = [this](Field&, const QString& texto) {
             // The group's company code is read from the master at the moment of typing, so the
             // look-up works with the company the group has now.
             GetEvento().LinhaSetText(*dsItem, QStringLiteral("Linha_Id"), QStringLiteral("Linha_Codigo"),
                                      QStringLiteral("Linha_Descricao"), texto,
                                      dsMestre->FieldByName(QStringLiteral("Empresa_Codigo")).AsString());
         }},
        {.FieldName = "Linha_Descricao", .Origin = "CONCAT(Origem.Nome, ' x ', Destino.Nome)", .DataType = ftString,
         .DisplayLabel = "Descrição da linha", .DisplayWidth = 79, .Flags = ffReadOnly},
    });
    // clang-format on
    // Inside the post's transaction, where the unique key of the group's lines backs it.
    dsItem->BeforeUpdate = [this](DataSet&, TUpdateKind kind) {
        // A deletion cannot create a duplicate, but an insertion or a change of line can.
        if (kind != ukDelete)
            VerificarLinhaDuplicada();
    };
    // The described filter, GrupoLinha.Id IS NULL, matches no stored row because Id is the key.
    // The master therefore opens without rows until navMestreLocalizarClick filters by a real Id.
    dsMestre->Open();
}

void TFGrupoLinha::VerificarLinhaDuplicada()
{
    // The row itself does not count: a stored row saved again is no duplicate; a new row has no Id
    // yet, and NULL compared with <=> keeps every stored row in the test.
    const bool duplicado = KyScalar(*dsItem->Connection(), QStringLiteral(R"(
        SELECT EXISTS(SELECT * FROM GrupoLinhaItem
                       WHERE GrupoLinha_Id = :GrupoLinha_Id AND Linha_Id = :Linha_Id AND NOT (Id <=> :Id)))"),
                                    {{"GrupoLinha_Id", dsItem->FieldByName(QStringLiteral("GrupoLinha_Id")).Value()},
                                     {"Linha_Id", dsItem->FieldByName(QStringLiteral("Linha_Id")).Value()},
                                     {"Id", dsItem->FieldByName(QStringLiteral("Id")).Value()}})
                               .toInt()
                           != 0;
    // Raising from within BeforeUpdate is what keeps the row from being written.
    if (duplicado)
        RaiseError(QStringLiteral("Registro duplicado."));
}

void TFGrupoLinha::EscolherItem()
{
    // The company's id is the stored group's, never typed text.
    TLinha l;
    // With Empresa_Id 12 the search is limited by "Linha.Pessoa_Id = 12", so a line of another
    // company cannot be picked. Cancelling leaves the item as it was.
    if (!GetBusca().Linha(l, false,
                          QStringLiteral("Linha.Pessoa_Id = ")
                              + QString::number(dsMestre->FieldByName(QStringLiteral("Empresa_Id")).AsInteger())))
        return;
    // Linha_Id is the column that gets stored and is read-only to the user; the code and
    // description are set with it so that the row shows the line it points to.
    ForcarEscolha(
        *dsItem,
        {{"Linha_Id", Variant(l.Id)}, {"Linha_Codigo", Variant(l.Codigo)}, {"Linha_Descricao", Variant(l.Descricao)}});
}

void TFGrupoLinha::edtEmpresa_CodigoButtonClick()
{
    TEmpresa e;
    if (!GetBusca().Empresa(e, false))
        return;
    // The four company fields change together; setting the code alone would leave Empresa_Id
    // pointing to the former company.
    ForcarEscolha(*dsMestre, {{"Empresa_Id", Variant(e.Id)},
                              {"Empresa_Codigo", Variant(e.Codigo)},
                              {"Empresa_Nome", Variant(e.Nome)},
                              {"Empresa_NomeUsual", Variant(e.NomeUsual)}});
}

void TFGrupoLinha::navMestreLocalizarClick()
{
    TGrupoLinha g;
    // A cancelled search keeps the present filter, and with it the group on screen.
    if (GetBusca().GrupoLinha(g))
        Filtrar(dsMestre, QStringLiteral("GrupoLinha.Id = ") + QString::number(g.Id));
}

TFGrupoLinha* ExibirGrupoLinha()
{
    return ShowForm<TFGrupoLinha>(nullptr);
}
