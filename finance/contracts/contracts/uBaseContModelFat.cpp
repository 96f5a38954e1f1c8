/*
 * Adds the billing schedule to the contract screen and makes approval depend on it. The radio
 * group holds the option in the master's OpcaoFaturamento, and AtualizarAbas keeps the tabs in
 * step with it, both when the user changes it and when the master opens or scrolls. The dates and
 * days are detail datasets tied to the contract by Contrato_Id, and inserting, editing or deleting
 * in them first runs the pending check. Approval works on saved data: it looks for the schedule,
 * runs the inherited approval and clears the other options' data within one transaction, then
 * refreshes the datasets.
 */
#include "uBaseContModelFat.h"

#include "Contratos.h"
#include "KyDBCtrls.h"
#include "KyDBGrid.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "SqlTransaction.h"
#include "uEvento.h"
#include "uLayoutPagina.h"

#include <QTabWidget>

TFBaseContModelFat::TFBaseContModelFat(QWidget* AOwner) : TFBaseContModel(AOwner)
{
    // Both lists are details of the contract, linked by Contrato_Id. The two look-ups below don't
    // depend on the current contract, so they are plain datasets and get their connection later,
    // in PrepararItemFaturamento.
    dsFatDataFixa = CriarDetalhe("FatDataFixa", dtsFatDataFixa, QStringLiteral("Contrato_Id"));
    dsFatDiaMes = CriarDetalhe("FatDiaMes", dtsFatDiaMes, QStringLiteral("Contrato_Id"));
    for (auto [ds, dts, nome] : {std::tuple{&dsPlanoPagto, &dtsPlanoPagto, "PlanoPagto"},
                                 {&dsTipoDocumento, &dtsTipoDocumento, "TipoDocumento"}}) {
        *ds = new TKyZDataSet(this);
        (*ds)->setObjectName(QStringLiteral("ds") + QLatin1String(nome));
        *dts = new TKyDataSource(*ds, this);
        (*dts)->setObjectName(QStringLiteral("dts") + QLatin1String(nome));
    }

    // The page goes before the text's: "Principal", "Faturamento", "Contrato".
    auto* pagina = new WizardPage;
    pagina->setObjectName(QStringLiteral("pagFaturamento"));
    // The base constructor has already built pagContrato, so its index is known here; inserting at
    // that index moves the text's page one place to the right.
    Assistente->insertPage(Assistente->indexOf(pagContrato), pagina);
    const TSet<TKywwNavButtonStyle> botoes = {nbsInsert, nbsDelete, nbsEdit, nbsPost, nbsCancel, nbsRefresh};
    // clang-format off
    pagFaturamento = MontarPagina(this, {.Name = "pagFaturamento", .Title = "Faturamento",
        .Subtitle = "Dados para faturamento do contrato.",
        .Rows = {
            {.Kind = ckRadioGroup, .Name = "rdbTipoFaturamento", .Field = "OpcaoFaturamento",
             .Caption = "  Tipo de faturamento para as requisições  ",
             .Items = {"Lista de datas", "Lista de dias no mês", "Data da emissão da requisição"},
             .Values = {"Data fixa", "Dia x de cada mês", "A cada x dias"}, .Columns = 3,
             .OnChange = [this](QObject*) { rdbTipoFaturamentoChange(); }, .Into = &rdbTipoFaturamento},
            {.Kind = ckTabs, .Name = "pcTipoFaturamento", .Rows = {
                {.Kind = ckTab, .Name = "tabDataFixa", .Caption = "Lista de datas", .Source = dtsFatDataFixa, .Rows = {
                    {.Kind = ckNavigator, .Name = "navFatDataFixa", .Buttons = botoes},
                    {.Kind = ckGrid, .Name = "grdFatDataFixa", .Into = &grdFatDataFixa},
                }},
                {.Kind = ckTab, .Name = "tabDiaMes", .Caption = "Lista de dias no mês", .Source = dtsFatDiaMes, .Rows = {
                    {.Kind = ckNavigator, .Name = "navFatDiaMes", .Buttons = botoes},
                    {.Kind = ckGrid, .Name = "grdFatDiaMes", .Into = &grdFatDiaMes},
                }},
                {.Kind = ckTab, .Name = "tabDiasRequisicao", .Caption = "Dias a partir da emissão da requisição", .Rows = {
                    {.Kind = ckEdit, .Name = "edtDiasFatRequisicao", .Field = "DiasFatRequisicao",
                     .Caption = "Prazo em dias", .Width = 8},
                }},
            }, .Into = &pcTipoFaturamento},
            {.Kind = ckGroup, .Name = "grpDocumentos", .Caption = "  Documentos e prazo na fatura  ", .Rows = {
                {.Kind = ckLookupComboBox, .Name = "cbbPlanoPagto", .Field = "PlanoPagto_Id",
                 .Caption = "Plano de pagamento", .Width = 40, .ListSource = dtsPlanoPagto, .KeyField = "Id",
                 .ListField = "Descricao"},
                {.Kind = ckLookupComboBox, .Name = "cbbTipoDocumento", .Field = "TipoDocumento_Id",
                 .Caption = "Tipo de documento", .Width = 40, .Beside = true, .ListSource = dtsTipoDocumento,
                 .KeyField = "Id", .ListField = "Descricao"},
            }},
        }});
    // clang-format on
    KyConnect(pcTipoFaturamento, &QTabWidget::currentChanged, this, [this](int aba) { pcTipoFaturamentoChange(aba); });

    // The schedule changes only while the contract is pending.
    for (TKyZDataSet* ds : {dsFatDataFixa, dsFatDiaMes})
        for (DataSetNotifyEvent DataSet::*evento :
             {&DataSet::BeforeInsert, &DataSet::BeforeEdit, &DataSet::BeforeDelete})
            FEventosFat.Ligar(ds, evento, [this](DataSet&) { VerificarPendente(); });
    // Moving to another contract can change the option without a click on the radio group, so the
    // tabs are set again here and after opening.
    FEventosFat.Ligar(dsMestre->AfterScroll, [this](DataSet&) { AtualizarAbas(); });
    FEventosFat.Ligar(dsMestre->AfterOpen, [this](DataSet&) { AtualizarAbas(); });
}

void TFBaseContModelFat::ExcluirItens(int Contrato_Id)
{
    // Only the rows that refer to the contract are deleted here; the contract's own record is left
    // to the caller.
    const SqlBinds id = {{"Id", Contrato_Id}};
    KyExecSQL(*dsMestre->Connection(), QStringLiteral("DELETE FROM FatDataFixa WHERE Contrato_Id = :Id"), id);
    KyExecSQL(*dsMestre->Connection(), QStringLiteral("DELETE FROM FatDiaMes WHERE Contrato_Id = :Id"), id);
}

void TFBaseContModelFat::FormCreate()
{
    TFBaseContModel::FormCreate();
    // The master is linked for posting along with both lists, because the option, plan and
    // document type are its fields. It is left out of the open and close link below, which covers
    // only the lists and look-ups.
    FPageLinks->Add(pagFaturamento, {dsMestre, dsFatDataFixa, dsFatDiaMes}, {paPost});
    FPageLinks->Add(pagFaturamento, {dsFatDataFixa, dsFatDiaMes, dsPlanoPagto, dsTipoDocumento}, {paOpen, paClose});
}

void TFBaseContModelFat::PrepararItem()
{
    // A screen that overrides this for its own items must still call PrepararItemFaturamento, or
    // the lists and look-ups stay without their fields.
    PrepararItemFaturamento();
}

void TFBaseContModelFat::PrepararItemFaturamento()
{
    // The two flag sets separate what the user edits from the link to the contract, which is
    // hidden and read-only but still part of the insert.
    const TKyMetaFieldFlags editado = ffInsert | ffModify | ffHistory;
    const TKyMetaFieldFlags doMestre = ffInsert | ffReadOnly | ffHide;
    const auto data = [](Field& f, const QString& texto) { GetEvento().DataSetText(f, texto); };
    // clang-format off
    dsFatDataFixa->setIdField(QStringLiteral("Id"));
    dsFatDataFixa->Metadata().Describe({.TableName = "FatDataFixa", .Order = "FatDataFixa.Id"}, {
        {.FieldName = "Id", .Origin = "FatDataFixa.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "Contrato_Id", .Origin = "FatDataFixa.Contrato_Id", .DataType = ftInteger, .Flags = doMestre},
        {.FieldName = "DataFaturamento", .Origin = "FatDataFixa.DataFaturamento", .DataType = ftDate,
         .DisplayLabel = "Data para faturamento", .DisplayWidth = 14, .Flags = editado, .OnSetText = data},
    });
    dsFatDiaMes->setIdField(QStringLiteral("Id"));
    dsFatDiaMes->Metadata().Describe({.TableName = "FatDiaMes", .Order = "FatDiaMes.Id"}, {
        {.FieldName = "Id", .Origin = "FatDiaMes.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "Contrato_Id", .Origin = "FatDiaMes.Contrato_Id", .DataType = ftInteger, .Flags = doMestre},
        {.FieldName = "Dia", .Origin = "FatDiaMes.Dia", .DataType = ftInteger, .DisplayLabel = "Dia para faturamento",
         .DisplayWidth = 10, .Flags = editado, .MaxValue = 31},
    });
    // Inactive plans are left out of the list, so a contract whose plan was made inactive finds no
    // matching row in it.
    dsPlanoPagto->setConnection(dsMestre->Connection());
    dsPlanoPagto->Metadata().Describe({.TableName = "PlanoPagto", .Filter = "NOT PlanoPagto.Inativo",
                                       .Order = "PlanoPagto.Descricao"}, {
        {.FieldName = "Id", .Origin = "PlanoPagto.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly},
        {.FieldName = "Descricao", .Origin = "PlanoPagto.Descricao", .DataType = ftString, .Flags = ffReadOnly},
    });
    // The test is the reverse of the plan's: this table marks the active rows, the other the
    // inactive ones.
    dsTipoDocumento->setConnection(dsMestre->Connection());
    dsTipoDocumento->Metadata().Describe({.TableName = "TipoDocumento", .Filter = "TipoDocumento.Ativo = 1",
                                          .Order = "TipoDocumento.Descricao"}, {
        {.FieldName = "Id", .Origin = "TipoDocumento.id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly},
        {.FieldName = "Descricao", .Origin = "TipoDocumento.Descricao", .DataType = ftString, .Flags = ffReadOnly},
    });
    // clang-format on
}

void TFBaseContModelFat::AtualizarAbas()
{
    // The radio's index serves directly as the tab's index, so items, values and tabs must keep
    // the same order. With "Lista de dias no mês" chosen, opcao is 1: tab 1 is enabled, tabs 0 and
    // 2 are disabled.
    const int opcao = rdbTipoFaturamento->ItemIndex();
    // Disabling the current tab can make Qt select another one. Unblocked, that change would reach
    // pcTipoFaturamentoChange, which clicks a radio button and so could alter the contract's
    // option.
    const QSignalBlocker bloqueio(pcTipoFaturamento);
    for (int i = 0; i < pcTipoFaturamento->count(); ++i)
        pcTipoFaturamento->setTabEnabled(i, i == opcao);
    // Without an option the index is -1: the loop has disabled every tab, and there is none to
    // select.
    if (opcao >= 0)
        pcTipoFaturamento->setCurrentIndex(opcao);
}

void TFBaseContModelFat::rdbTipoFaturamentoChange()
{
    AtualizarAbas();
}

void TFBaseContModelFat::pcTipoFaturamentoChange(int Aba)
{
    // Qt reports -1 when no tab is current. A tab that already matches the option ends here too,
    // which keeps tabs and radio group from calling each other in a loop.
    if (Aba < 0 || Aba == rdbTipoFaturamento->ItemIndex() || !rdbTipoFaturamento->Button(Aba))
        return;
    // A click, rather than setting an index, takes the same path as the user's own choice, so the
    // button's usual handling runs.
    rdbTipoFaturamento->Button(Aba)->click();
}

// The option is passed as the field's value, such as "Data fixa", not as the radio's index or its
// caption "Lista de datas".
void TFBaseContModelFat::LimparOutrasOpcoes()
{
    ::LimparOutrasOpcoes(*dsMestre->Connection(), ContratoAtual(),
                         dsMestre->FieldByName(QStringLiteral("OpcaoFaturamento")).AsString());
}

void TFBaseContModelFat::mniAprovarContratoClick()
{
    // Pending changes are settled first, because the schedule check below queries the connection
    // and wouldn't see a date still being typed.
    VerificarSalvar();
    VerificarRegistro();
    SqlConnection& c = *dsMestre->Connection();
    {
        // An error raised in this block, for a missing schedule or by the inherited approval for a
        // missing text, leaves before the commit. The schedule is checked first, so its message
        // comes first when both are missing.
        SqlTransaction tx(c);
        if (!FaturamentoRegistrado(c, ContratoAtual()))
            RaiseError(SMsgFaturamentoAusente);
        TFBaseContModel::mniAprovarContratoClick();
        // Also when the approval was not confirmed.
        LimparOutrasOpcoes();
        tx.commit();
    }
    // The statements above bypass the datasets, so the screen is read again after the commit. With
    // "Data fixa" chosen and days 5 and 20 left in FatDiaMes, the clean-up removes both rows and
    // RefreshAll takes them off the grid.
    dsMestre->RefreshRecord();
    for (TKyZDataSet* ds : {dsFatDataFixa, dsFatDiaMes})
        if (ds->Active())
            ds->RefreshAll();
}
