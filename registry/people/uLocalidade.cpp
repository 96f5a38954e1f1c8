/*
 * Runs the city screen, a master record with three detail lists, and a batch change that gives one
 * time zone to a whole state. The constructor builds datasets, pages and menu; FormCreate then
 * links pages to datasets and calls Preparar, which describes the columns and opens the master
 * with no rows. A city arrives through the search button, whose result becomes a filter on the
 * master. Typed codes and search buttons fill the same id and name fields. The postcode page
 * follows the value of TipoCep, and a city's details are deleted together with it.
 */
#include "uLocalidade.h"

#include "DataModule.h"
#include "KyDBCtrls.h"
#include "KyDBGrid.h"
#include "KyDBUtils.h"
#include "KyEditDlg.h"
#include "KyQuery.h"
#include "KyZDataSet.h"
#include "SqlConnection.h"
#include "SqlTransaction.h"
#include "uAbridores.h"
#include "uBusca.h"
#include "uEvento.h"
#include "uLayoutPagina.h"
#include "uNomesEndereco.h"

#include <QAction>
#include <QMenu>

namespace {

// Flag sets for the Describe lists in Preparar. The columns that tie a detail to its city spell
// out their own flags instead, without ffHistory and with ffHide.
const TKyMetaFieldFlags kEditadoLoc = ffInsert | ffModify | ffHistory;
const TKyMetaFieldFlags kExigidoLoc = kEditadoLoc | ffRequired;

} // namespace

// The order matters: the details come first because the pages take their data sources, and the
// pages come before the lines that use grdNomes, which MontarPagina fills through Into.
TFLocalidade::TFLocalidade(QWidget* AOwner) : TFBaseAssDBMap(AOwner)
{
    setObjectName(QStringLiteral("FLocalidade"));
    setWindowTitle(QStringLiteral("Cidades"));
    // Localidade_Id is the column that ties the three details to the city. Preparar describes a
    // field of that name in each of their tables, and the two must agree.
    dsCEP = CriarDetalhe("CEP", dtsCEP, QStringLiteral("Localidade_Id"));
    dsNomes = CriarDetalhe("Nomes", dtsNomes, QStringLiteral("Localidade_Id"));
    dsFaixaCEP = CriarDetalhe("FaixaCEP", dtsFaixaCEP, QStringLiteral("Localidade_Id"));

    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Principal", .Subtitle = "Cadastro e manutenção de cidades.",
        .Rows = {
            {.Kind = ckEdit, .Name = "edtId", .Field = "Id", .Caption = "Ident.", .Width = 8, .ReadOnly = true,
             .TabStop = false},
            {.Kind = ckEdit, .Name = "edtNome", .Field = "Nome", .Caption = "Nome", .CharCase = ecUpperCase},
            {.Kind = ckEdit, .Name = "edtCodigoIBGE", .Field = "CodigoIBGE", .Caption = "IBGE", .Width = 10,
             .CharCase = ecUpperCase},
            {.Kind = ckComboBox, .Name = "cbxTipoLocalidade", .Field = "TipoLocalidade", .Caption = "Tipo localidade",
             .Width = 25, .Items = {"Município", "Distrito", "Povoado", "Região administrativa"},
             .Style = csDropDownList},
            {.Kind = ckEdit, .Name = "edtFusoHorario", .Field = "FusoHorario", .Caption = "Fuso horário", .Width = 8},
            {.Kind = ckComboEdit, .Name = "edtSubordinacao_Id", .Field = "Subordinacao_Id", .Caption = "Subordinação",
             .Width = 10, .OnButtonClick = [this](QObject*) { edtSubordinacao_IdButtonClick(); }},
            {.Kind = ckEdit, .Name = "edtSubordinacao_Nome", .Field = "Subordinacao_Nome", .Beside = true,
             .ReadOnly = true, .TabStop = false},
            {.Kind = ckComboEdit, .Name = "edtUF_Sigla", .Field = "UF_Sigla", .Caption = "UF", .Width = 6,
             .OnButtonClick = [this](QObject*) { edtUF_SiglaButtonClick(); }, .CharCase = ecUpperCase},
            {.Kind = ckEdit, .Name = "edtUF_Nome", .Field = "UF_Nome", .Beside = true, .ReadOnly = true,
             .TabStop = false},
            {.Kind = ckEdit, .Name = "edtPais_Nome", .Field = "Pais_Nome", .Caption = "País", .ReadOnly = true,
             .TabStop = false},
            {.Kind = ckCheckBox, .Name = "chkTipoCep", .Field = "TipoCep", .Caption = "Codificado a nível de logradouro",
             .OnChange = [this](QObject*) { HabilitarPaginas(); }, .Into = &chkTipoCep},
            {.Kind = ckGroup, .Name = "grpInformacoes", .Caption = "  Informações para a cidade  ", .Rows = {
                {.Kind = ckEdit, .Name = "edtContato", .Field = "Contato", .Caption = "Contatos",
                 .CharCase = ecUpperCase},
                {.Kind = ckMemo, .Name = "mmoObs", .Field = "Obs", .Caption = "Observações", .Lines = 4},
            }},
        }});
    // Built on dtsCEP, so the navigator and the grid act on the postcodes and not on the city. The
    // page pointer is kept because HabilitarPaginas switches this page on and off.
    pagCEP = MontarPagina(this, {.Name = "pagCEP", .Title = "CEP",
        .Subtitle = "Cadastro e manutenção de variação de CEP para cidade.", .Source = dtsCEP,
        .Rows = {{.Kind = ckNavigator, .Name = "navCEP"}, {.Kind = ckGrid, .Name = "grdCEP"}}});
    // Into hands back the grid, which is needed again below to make its typing upper case.
    pagNomes = MontarPagina(this, {.Name = "pagNomes", .Title = "Nomes",
        .Subtitle = "Cadastro e manutenção de variação de nomes para cidade.", .Source = dtsNomes,
        .Rows = {{.Kind = ckNavigator, .Name = "navNomes"}, {.Kind = ckGrid, .Name = "grdNomes", .Into = &grdNomes}}});
    pagFaixaCEP = MontarPagina(this, {.Name = "pagFaixaCEP", .Title = "Faixa CEP",
        .Subtitle = "Cadastro e manutenção de faixa de CEP por cidade.", .Source = dtsFaixaCEP,
        .Rows = {{.Kind = ckNavigator, .Name = "navFaixaCEP"}, {.Kind = ckGrid, .Name = "grdFaixaCEP"}}});
    // clang-format on
    grdNomes->setCharCase(ecUpperCase);
    navMestreLocalizar->OnClick = [this](QObject*) { navMestreLocalizarClick(); };

    // Before the help item, which stays the menu's last.
    mniFusoHorario = new QAction(QStringLiteral("Fuso horário"), popMestre);
    popMestre->insertAction(mniSepAjuda, mniFusoHorario);
    mniFusoHorario->setObjectName(QStringLiteral("mniFusoHorario"));
    KyConnect(mniFusoHorario, &QAction::triggered, this, [this] { mniFusoHorarioClick(); });
    // The screens this one offers, each while it is in the program.
    // clang-format off
    AdicionarAbridoresMenu({
        {"mniBairro", "ExibirBairro", "Nomes de bairro"},
        {"mniLogradouro", "ExibirLogradouro", "Nomes de logradouro"},
        {"mniTipoLogradouro", "ExibirTipoLogradouro", "Tipos de logradouro"},
        {"mniLocalidadeBairro", "ExibirLocalidadeBairro", "Bairros"},
        {"mniLocalidadeLogradouro", "ExibirLocalidadeLogradouro", "Logradouros"},
        {"mniCaixaPostalComunitaria", "ExibirCaixaPostalComunitaria", "Caixas postais comunitárias"},
        {"mniGrandeUsuario", "ExibirGrandeUsuario", "Grandes usuários de CEP"},
        {"mniUnidadeOperacionalCEP", "ExibirUnidadeOperacionalCEP", "Unidades operacionais dos correios"},
        {"mniImportarDNE", "ExibirImportarDNE", "Importar Diretório Nacional de Endereços"},
    });
    // clang-format on

    // The details go inside the transaction of the locality's own delete, so a refused delete
    // keeps them.
    FEventos.Ligar(dsMestre->BeforeDelete, [this](DataSet&) {
        // Opened on the master's connection, which Preparar also gives to the three details, so
        // their deletes fall inside this transaction.
        SqlTransaction tx(*dsMestre->Connection());
        // These rows point at the city by Localidade_Id, so they have to go before it does.
        ExcluirTudo({dsCEP, dsNomes, dsFaixaCEP});
        tx.commit();
    });
    // TipoCep differs from city to city, so the pages are looked at again on each move between
    // records. The check box's OnChange covers the other case, an edit made while staying on the
    // same record.
    FEventos.Ligar(dsMestre->AfterScroll, [this](DataSet&) { HabilitarPaginas(); });
}

// Links each page to its dataset and then prepares the data; the base step comes first.
void TFLocalidade::FormCreate()
{
    TFBaseAssDBMap::FormCreate();
    // The master is linked for posting only, because Preparar opens it. The details also carry
    // paOpen and paClose, so they are opened and closed with their pages.
    FPageLinks->Add(pagMestre, {dsMestre}, {paPost});
    FPageLinks->Add(pagCEP, {dsCEP}, {paOpen, paClose, paPost});
    FPageLinks->Add(pagNomes, {dsNomes}, {paOpen, paClose, paPost});
    FPageLinks->Add(pagFaixaCEP, {dsFaixaCEP}, {paOpen, paClose, paPost});
    // Comes last because it opens dsMestre, and by then the links and the constructor's handlers
    // are in place.
    Preparar();
}

// Runs on each scroll of the master and on each change of the TipoCep check box. The base decides
// first; this step can only switch the postcode page off, never on.
void TFLocalidade::HabilitarPaginas()
{
    TFBaseAssDBMap::HabilitarPaginas();
    // The Active test comes first, so no field is read from a closed dataset. A value other than
    // 1, such as the default 0, leaves the base's answer as it is.
    const bool porLogradouro = dsMestre->Active() && dsMestre->FieldByName(QStringLiteral("TipoCep")).AsInteger() == 1;
    // With the base saying on, TipoCep 1 gives off and TipoCep 0 gives on; with the base saying
    // off, the page stays off either way. The page can come back after TipoCep returns to 0
    // because the base has just been asked again.
    pagCEP->setPageEnabled(pagCEP->isPageEnabled() && !porLogradouro);
}

// Describes the four tables and opens the master. Its filter asks for a null key, which no row
// has, so the screen starts empty with its columns ready until a search filters by a real Id.
void TFLocalidade::Preparar()
{
    TFBaseAssDBMap::Preparar();
    // The parent city is optional and so comes by LEFT JOIN, which keeps a city without one in the
    // result. State, region and country use inner joins, and a city without a state would vanish
    // from the screen; UF_Id is therefore a required field.
    dsMestre->setIdField(QStringLiteral("Id"));
    // clang-format off
    dsMestre->Metadata().Describe(
        {.TableName = "Localidade",
         .Joins = "LEFT JOIN Localidade AS Subordinacao ON Subordinacao.Id = Localidade.Localidade_Id_Subordinacao "
                  "JOIN UF ON UF.Id = Localidade.UF_Id JOIN PaisRegiao ON PaisRegiao.Id = UF.PaisRegiao_Id "
                  "JOIN Pais ON Pais.Id = PaisRegiao.Pais_Id",
         .Filter = "Localidade.Id IS NULL", .Order = "Localidade.Nome"},
        {
            {.FieldName = "Id", .Origin = "Localidade.Id", .DataType = ftInteger, .DisplayLabel = "Ident.",
             .Flags = ffKey | ffReadOnly},
            {.FieldName = "Nome", .Origin = "Localidade.Nome", .DataType = ftString, .DisplayLabel = "Nome",
             .Flags = kExigidoLoc},
            {.FieldName = "CodigoIBGE", .Origin = "Localidade.CodigoIBGE", .DataType = ftString, .DisplayLabel = "IBGE",
             .Flags = kEditadoLoc},
            {.FieldName = "TipoLocalidade", .Origin = "Localidade.TipoLocalidade", .DataType = ftString,
             .DisplayLabel = "Tipo localidade", .Flags = kExigidoLoc},
            {.FieldName = "FusoHorario", .Origin = "Localidade.FusoHorario", .DataType = ftSmallint,
             .DisplayLabel = "Fuso horário", .Flags = kExigidoLoc,
             .OnGetText = std::bind_front(&TEvento::MinutoGetText, &GetEvento()),
             .OnSetText = std::bind_front(&TEvento::MinutoSetText, &GetEvento())},
            {.FieldName = "TipoCep", .Origin = "Localidade.TipoCep", .DataType = ftInteger,
             .DisplayLabel = "Codificado a nível de logradouro", .DefaultValue = 0, .Flags = kExigidoLoc},
            {.FieldName = "Subordinacao_Id", .Origin = "Localidade.Localidade_Id_Subordinacao", .DataType = ftInteger,
             .DisplayLabel = "Subordinação", .Flags = kEditadoLoc,
             .OnSetText = [this](Field&, const QString& text) {
                 // The typed code is handed over with the names of both fields, so that the id and
                 // the name beside it change together. The user cannot type in the name, which is
                 // read-only.
                 GetEvento().LocalidadeSetText(*dsMestre, QStringLiteral("Subordinacao_Id"),
                                               QStringLiteral("Subordinacao_Nome"), text);
             }},
            {.FieldName = "Subordinacao_Nome", .Origin = "Subordinacao.Nome", .DataType = ftString,
             .DisplayLabel = "Subordinação", .Flags = ffReadOnly},
            {.FieldName = "UF_Id", .Origin = "Localidade.UF_Id", .DataType = ftInteger, .DisplayLabel = "UF",
             .Flags = kExigidoLoc | ffHide},
            {.FieldName = "UF_Sigla", .Origin = "UF.Sigla", .DataType = ftString, .DisplayLabel = "UF",
             .Flags = {},
             .OnSetText = [this](Field&, const QString& text) {
                 // The user types the state's abbreviation, but the stored column is UF_Id.
                 // UF_Sigla therefore carries no insert or modify flag, and the handler receives
                 // all four fields that depend on the state.
                 GetEvento().UFSetText(*dsMestre, QStringLiteral("UF_Id"), QStringLiteral("UF_Sigla"),
                                       QStringLiteral("UF_Nome"), QStringLiteral("Pais_Nome"), text);
             }},
            {.FieldName = "UF_Nome", .Origin = "UF.Nome", .DataType = ftString, .DisplayLabel = "UF nome",
             .Flags = ffReadOnly},
            {.FieldName = "Pais_Nome", .Origin = "Pais.Nome", .DataType = ftString, .DisplayLabel = "País",
             .Flags = ffReadOnly},
            {.FieldName = "Contato", .Origin = "Localidade.Contato", .DataType = ftString, .DisplayLabel = "Contatos",
             .Flags = kEditadoLoc},
            {.FieldName = "Obs", .Origin = "Localidade.Obs", .DataType = ftMemo, .DisplayLabel = "Observações",
             .Flags = kEditadoLoc},
        });

    // The details must share the master's connection: the transaction opened before a city is
    // deleted covers only work done on that connection.
    for (TKyZDataSet* ds : {dsCEP, dsNomes, dsFaixaCEP}) {
        ds->setConnection(dsMestre->Connection());
        ds->setIdField(QStringLiteral("Id"));
    }
    // The postcode is an integer column, so leading zeros are not part of the value: 01001000 is
    // held as 1001000.
    dsCEP->Metadata().Describe({.TableName = "LocalidadeCEP", .Order = "LocalidadeCEP.CEP"}, {
        {.FieldName = "Id", .Origin = "LocalidadeCEP.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "Localidade_Id", .Origin = "LocalidadeCEP.Localidade_Id", .DataType = ftInteger,
         .Flags = ffInsert | ffModify | ffHide},
        {.FieldName = "CEP", .Origin = "LocalidadeCEP.CEP", .DataType = ftInteger, .DisplayLabel = "CEP",
         .DisplayWidth = 10, .Flags = kExigidoLoc},
    });
    // The rows come in the order of Ordem, a required number the user gives, and not in the order
    // of the names.
    dsNomes->Metadata().Describe({.TableName = "LocalidadeNome", .Order = "LocalidadeNome.Ordem"}, {
        {.FieldName = "Id", .Origin = "LocalidadeNome.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "Localidade_Id", .Origin = "LocalidadeNome.Localidade_Id", .DataType = ftInteger,
         .Flags = ffInsert | ffModify | ffHide},
        {.FieldName = "Ordem", .Origin = "LocalidadeNome.Ordem", .DataType = ftInteger, .DisplayLabel = "Ordem",
         .DisplayWidth = 8, .Flags = kExigidoLoc},
        {.FieldName = "Nome", .Origin = "LocalidadeNome.Nome", .DataType = ftString, .DisplayLabel = "Nome",
         .DisplayWidth = 50, .Flags = kExigidoLoc},
    });
    dsFaixaCEP->Metadata().Describe({.TableName = "LocalidadeFaixaCEP", .Order = "LocalidadeFaixaCEP.CEPInicial"}, {
        {.FieldName = "Id", .Origin = "LocalidadeFaixaCEP.Id", .DataType = ftInteger,
         .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "Localidade_Id", .Origin = "LocalidadeFaixaCEP.Localidade_Id", .DataType = ftInteger,
         .Flags = ffInsert | ffModify | ffHide},
        {.FieldName = "CEPInicial", .Origin = "LocalidadeFaixaCEP.CEPInicial", .DataType = ftInteger,
         .DisplayLabel = "CEP inicial", .DisplayWidth = 10, .Flags = kExigidoLoc},
        {.FieldName = "CEPFinal", .Origin = "LocalidadeFaixaCEP.CEPFinal", .DataType = ftInteger,
         .DisplayLabel = "CEP final", .DisplayWidth = 10, .Flags = kExigidoLoc},
    });
    // clang-format on
    // The alternative names are kept in upper case whatever reached the record.
    dsNomes->BeforePost = [](DataSet& d) { UpperCaseFields(d); };
    // Opened after the descriptions, because the columns, joins and filter of the query come from
    // them.
    dsMestre->Open();
}

// Loads the chosen city by filtering on its key, so the master then holds at most one row. A
// cancelled search leaves the current record in place.
void TFLocalidade::navMestreLocalizarClick()
{
    TLocalidade dados;
    if (GetBusca().Localidade(dados))
        Filtrar(dsMestre, QStringLiteral("Localidade.Id = ") + QString::number(dados.Id));
}

// Does by search what typing in UF_Sigla does through UFSetText: it fills the state's id,
// abbreviation, name and country together.
void TFLocalidade::edtUF_SiglaButtonClick()
{
    TUF dados;
    if (!GetBusca().UF(dados))
        return;
    // Reached only after a choice, so a cancelled search does not put the record into edit mode.
    dsMestre->EnsureEditing();
    // UF_Id is the value stored in Localidade. The three others come from joined tables and are
    // set so that the screen shows the new state before the record is read again.
    dsMestre->ForceValue(QStringLiteral("UF_Id"), dados.Id);
    dsMestre->ForceValue(QStringLiteral("UF_Sigla"), dados.Sigla);
    dsMestre->ForceValue(QStringLiteral("UF_Nome"), dados.Nome);
    dsMestre->ForceValue(QStringLiteral("Pais_Nome"), dados.Pais);
}

// Takes the parent city from the same search that the locate button uses, and writes its id and
// name as a pair.
void TFLocalidade::edtSubordinacao_IdButtonClick()
{
    TLocalidade dados;
    if (!GetBusca().Localidade(dados))
        return;
    dsMestre->EnsureEditing();
    dsMestre->ForceValue(QStringLiteral("Subordinacao_Id"), dados.Id);
    dsMestre->ForceValue(QStringLiteral("Subordinacao_Nome"), dados.Nome);
}

// Two questions come before anything is written, and cancelling either one ends the command with
// the database untouched.
void TFLocalidade::mniFusoHorarioClick()
{
    TUF uf;
    if (!GetBusca().UF(uf))
        return;
    // The dialog starts from 0 and not from the state's present zone, since its cities may have
    // different ones.
    int minutos = 0;
    if (!TKyTimeZoneDlg::ClassExecute(QStringLiteral("Alterar fuso horário"), QStringLiteral("Fuso horário"), minutos))
        return;
    AlterarFusoHorarioUF(*dsMestre->Connection(), uf.Id, minutos);
}

// Works in the order lock, audit, update, commit, all on one connection and in one transaction.
// Minutos is stored as given, with no range check here.
int AlterarFusoHorarioUF(SqlConnection& Conexao, int UF_Id, int Minutos)
{
    // Shared by the audit select and the UPDATE, which both use the two names. The locking query
    // knows only :UF_Id and so has a list of its own.
    const SqlBinds valores = {{"UF_Id", UF_Id}, {"FusoHorario", Minutos}};
    SqlTransaction tx(Conexao);
    // The rows are locked first, so the audit rows name exactly the localities the UPDATE changes.
    KyScalar(Conexao, QStringLiteral("SELECT COUNT(*) FROM Localidade WHERE UF_Id = :UF_Id FOR UPDATE"),
             {{"UF_Id", UF_Id}});
    // Must run before the UPDATE, because its select finds the cities whose zone still differs;
    // afterwards it would find none. With Minutos = -180 and three cities at -180, -240 and NULL,
    // it picks the last two.
    KyAuditarAlteracaoEmLote(Conexao, QStringLiteral("Localidade"), QStringLiteral("FusoHorario"), ftSmallint,
                             QString::number(Minutos),
                             QStringLiteral("SELECT Id AS Chave FROM Localidade WHERE UF_Id = :UF_Id AND NOT "
                                            "(FusoHorario <=> :FusoHorario)"),
                             valores);
    // The condition is the same as in the audit select, so both cover the same rows. The <=>
    // operator treats NULL as a comparable value: a city with no zone is updated, while a plain <>
    // would skip it. In the example above, the result is 2.
    const std::int64_t alteradas = KyExecSQL(Conexao, QStringLiteral(R"(
        UPDATE Localidade SET FusoHorario = :FusoHorario
         WHERE UF_Id = :UF_Id AND NOT (FusoHorario <=> :FusoHorario))"),
                                             valores);
    tx.commit();
    return int(alteradas);
}

TFLocalidade* ExibirLocalidade()
{
    return ShowForm<TFLocalidade>(nullptr);
}

// The menu list in the constructor refers to these names as plain text, so a renamed opener has to
// change in both places. ExibirLocalidade itself is not in that menu.
void RegistrarLocalidades()
{
    RegistrarAbridor(QStringLiteral("ExibirLocalidade"), [] { ExibirLocalidade(); });
    RegistrarAbridor(QStringLiteral("ExibirBairro"), [] { ExibirBairro(); });
    RegistrarAbridor(QStringLiteral("ExibirLogradouro"), [] { ExibirLogradouro(); });
    RegistrarAbridor(QStringLiteral("ExibirTipoLogradouro"), [] { ExibirTipoLogradouro(); });
}
