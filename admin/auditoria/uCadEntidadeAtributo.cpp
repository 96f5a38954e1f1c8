/*
 * Edits one registered entity at a time, with its attributes in a grid below. Both datasets open
 * on filters meant to match nothing; typing or picking an entity then either starts a new record
 * or filters the master to the row that exists, and AtualizarAtributos brings the grid to the same
 * entity by name. Saving the master creates the attribute rows that are missing and reloads the
 * grid. The entity box is enabled only while there is no record or one is being edited, and
 * habilitarEntidade is called again wherever that may have changed.
 */
#include "uCadEntidadeAtributo.h"

#include "AuditoriaHistorico.h"
#include "DataModule.h"
#include "Field.h"
#include "KyDB.h"
#include "KyDBCtrls.h"
#include "KyDBGrid.h"
#include "KyQuery.h"
#include "KyZDataSet.h"
#include "uBusca.h"
#include "uEvento.h"
#include "uLayoutPagina.h"

namespace {

const QString SEntidadeNaoCadastrada = QStringLiteral("Entidade não cadastrada ou indisponível.");
const QString SFiltroAtributos = QStringLiteral("Entidade.Nome = :EntidadeNome");

} // namespace

TFCadEntidadeAtributo::TFCadEntidadeAtributo(QWidget* AOwner) : TFBaseAssDBMap(AOwner)
{
    setObjectName(QStringLiteral("FCadEntidadeAtributo"));
    setWindowTitle(QStringLiteral("Entidade e Atributo"));
    resize(700, 520);
    dsAtributo = new TKyZDataSet(this);
    dsAtributo->setObjectName(QStringLiteral("dsAtributo"));
    if (DM)
        dsAtributo->setConnection(&DM->Connection);
    // The source must exist before MontarPagina runs, because the attribute group takes the
    // pointer's value at that moment.
    dtsAtributo = new TKyDataSource(dsAtributo, this);
    dtsAtributo->setObjectName(QStringLiteral("dtsAtributo"));

    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Principal",
        .Subtitle = "Cadastro de descrição da entidade (tabela) e atributo (campo).",
        .Rows = {
            {.Kind = ckComboEdit, .Name = "edtEntidade", .Field = "Entidade", .Caption = "Entidade ( Tabela )",
             .Width = 30, .OnButtonClick = [this](QObject*) { edtEntidadeButtonClick(); }, .CharCase = ecUpperCase, .Into = &edtEntidade},
            {.Kind = ckEdit, .Name = "edtDescricao", .Field = "Descricao", .Caption = "Descrição",
             .CharCase = ecUpperCase},
            {.Kind = ckGroup, .Name = "grpAtributos", .Caption = "Atributos", .Source = dtsAtributo, .Rows = {
                {.Kind = ckNavigator, .Name = "navAtributo", .Buttons = {nbsEdit, nbsPost, nbsCancel, nbsRefresh}},
                {.Kind = ckGrid, .Name = "grdAtributo", .Into = &grdAtributo},
            }},
        }});
    // clang-format on
    // Attributes come from the table's columns: the grid neither adds nor removes them.
    grdAtributo->setExOptions(grdAtributo->ExOptions() >> dgAllowInsert >> dgAllowDelete);
    // The form shows one entity chosen by name, so moving between records and the separate search
    // button are hidden.
    for (TKywwNavButton* b :
         {navMestrePrimeiro, navMestreAnterior, navMestreProximo, navMestreUltimo, navMestreCancelar})
        b->setVisible(false);
    navMestreLocalizar->setVisible(false);
    // The box is enabled before it is given the focus, since Qt ignores setFocus on a disabled
    // widget.
    navMestreNovo->OnClick = [this](QObject*) {
        habilitarEntidade();
        edtEntidade->setFocus(Qt::OtherFocusReason);
    };
    navMestreAlterar->OnClick = [this](QObject*) { habilitarEntidade(); };
}

void TFCadEntidadeAtributo::FormCreate()
{
    TFBaseAssDBMap::FormCreate();
    FPageLinks->Add(pagMestre, {dsMestre}, {paPost});
    Preparar();
}

void TFCadEntidadeAtributo::Preparar()
{
    TFBaseAssDBMap::Preparar();
    // These flags mark the entity's name and description alike; Id stays read-only and the
    // attribute grid lets only Descricao be modified.
    const TKyMetaFieldFlags auditado = ffInsert | ffModify | ffHistory;
    dsMestre->setIdField(QStringLiteral("Id"));
    // clang-format off
    dsMestre->Metadata().Describe({.TableName = "Entidade", .Filter = "Entidade.Nome is NULL", .Order = "Entidade.Nome"}, {
        {.FieldName = "Id", .Origin = "Entidade.Id", .DataType = ftInteger, .DisplayLabel = "Id",
         .Flags = ffKey | ffReadOnly},
        {.FieldName = "Entidade", .Origin = "Entidade.Nome", .DataType = ftString, .DisplayLabel = "Entidade",
         .Flags = auditado | ffRequired,
         .OnSetText = [this](Field& f, const QString& texto) { entidadeSetText(f, texto); }},
        {.FieldName = "Descricao", .Origin = "Entidade.Descricao", .DataType = ftString, .DisplayLabel = "Descrição",
         .Flags = auditado},
    });
    dsAtributo->setIdField(QStringLiteral("Id"));
    // The key is never null, so this first filter opens the grid empty until AtualizarAtributos
    // replaces it.
    dsAtributo->Metadata().Describe({.TableName = "EntidadeAtributo",
                                     .Joins = " LEFT JOIN Entidade on Entidade.Id = EntidadeAtributo.Entidade_Id ",
                                     .Filter = "EntidadeAtributo.Id IS NULL", .Order = "EntidadeAtributo.Id"}, {
        {.FieldName = "Id", .Origin = "EntidadeAtributo.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "Entidade_Id", .Origin = "EntidadeAtributo.Entidade_Id", .DataType = ftInteger,
         .Flags = ffReadOnly | ffHide},
        {.FieldName = "Nome", .Origin = "EntidadeAtributo.Nome", .DataType = ftString, .DisplayLabel = "Nome",
         .DisplayWidth = 25, .Flags = ffReadOnly},
        {.FieldName = "Descricao", .Origin = "EntidadeAtributo.Descricao", .DataType = ftString,
         .DisplayLabel = "Descrição", .DisplayWidth = 50, .Flags = ffModify},
    });
    // clang-format on
    dsAtributo->Params().Add(QStringLiteral("EntidadeNome"));
    // An entity goes with its attributes.
    dsMestre->BeforeUpdate = [this](DataSet& ds, TUpdateKind kind) {
        // Only a deletion touches the attribute rows; inserts and changes of the entity pass
        // through here untouched.
        if (kind == ukDelete)
            KyExecSQL(*dsMestre->Connection(), QStringLiteral("DELETE FROM EntidadeAtributo WHERE Entidade_Id = :Id"),
                      {{"Id", ds.FieldByName("Id").AsInteger()}});
    };
    // Committed on its own after the save: a failure there leaves the entity saved, and saving
    // again creates what is missing.
    dsMestre->AfterPost = [this](DataSet& ds) {
        CriarAtributosEntidade(*dsMestre->Connection(), ds.FieldByName("Id").AsInteger(),
                               ds.FieldByName("Entidade").AsString());
        AtualizarAtributos();
    };
    dsMestre->Open();
    dsAtributo->Open();
    habilitarEntidade();
}

void TFCadEntidadeAtributo::habilitarEntidade()
{
    // An entity on display but not in edit keeps its name locked; with no record at all the box
    // stays open, so that a name can be entered.
    edtEntidade->setEnabled(dsMestre->IsEmpty() || dsMestre->IsEditing());
}

void TFCadEntidadeAtributo::dtsMestreStateChange()
{
    TFBaseAssDBMap::dtsMestreStateChange();
    habilitarEntidade();
}

void TFCadEntidadeAtributo::AtualizarAtributos()
{
    // The value is set before the filter is applied, so the rows fetched belong to the current
    // entity. An empty master gives an empty name.
    dsAtributo->ParamByName("EntidadeNome").setValue(dsMestre->FieldByName("Entidade").AsString());
    Filtrar(dsAtributo, SFiltroAtributos);
}

void TFCadEntidadeAtributo::entidadeSetText(Field& Sender, const QString& Text)
{
    // A new record of an entity that has its row already becomes that row; an entity being edited
    // keeps its own key.
    const bool inserindo = dsMestre->State() == TDataSetState::dsInsert;
    // Passing Id as the key field lets the lookup report the row found; an empty field name leaves
    // the key of a record in edit alone.
    GetEvento().EntidadeSetText(*Sender.dataSet(), inserindo ? QStringLiteral("Id") : QString(),
                                QStringLiteral("Entidade"), QStringLiteral("Descricao"), Text, SEntidadeNaoCadastrada);
    // The id is read before Cancel, which discards the inserted record holding it. If the name
    // typed belongs to row 7, the insert is dropped and the master is filtered to Entidade.Id = 7.
    // With id 0 the insert goes on as a new entity.
    const int id = inserindo ? dsMestre->FieldByName("Id").AsInteger() : 0;
    if (id > 0) {
        dsMestre->Cancel();
        Filtrar(dsMestre, QStringLiteral("Entidade.Id = ") + QString::number(id));
    }
    habilitarEntidade();
    AtualizarAtributos();
}

void TFCadEntidadeAtributo::edtEntidadeButtonClick()
{
    TEntidade dados;
    if (!GetBusca().Entidade(dados, false))
        return;
    // Id 0 means the picked table has no registry row yet: a record is begun, or the one in edit
    // is reused, and its description starts blank.
    if (dados.Id == 0) {
        if (!dsMestre->IsEditing())
            dsMestre->Append();
        dsMestre->FieldByName("Entidade").setValue(dados.Entidade);
        dsMestre->FieldByName("Descricao").setAsString(QString());
    } else {
        // A pending edit is abandoned before the master moves to the row that was picked.
        if (dsMestre->IsEditing())
            dsMestre->Cancel();
        Filtrar(dsMestre, QStringLiteral("Entidade.Id = ") + QString::number(dados.Id));
    }
    habilitarEntidade();
    AtualizarAtributos();
}

TFCadEntidadeAtributo* ExibirCadEntidadeAtributo()
{
    return ShowForm<TFCadEntidadeAtributo>(nullptr);
}
