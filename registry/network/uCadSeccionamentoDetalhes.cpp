// The sections registry's fee, contract, terminal, turnstile, card-product and billing pages.
#include "uCadSeccionamento.h"

#include "DataModule.h"
#include "Exception.h"
#include "KyDB.h"
#include "KyDBCtrls.h"
#include "KyDBGrid.h"
#include "KyMessages.h"
#include "KyStdCtrls.h"
#include "Seccionamentos.h"
#include "TerminalPDV.h"
#include "uBusca.h"
#include "uEvento.h"
#include "uLayoutPagina.h"
#include "uParametro.h"
#include "uRedeFormularios.h"

#include <QLineEdit>

namespace {

// The pick list of the gateway fee grid and the check in dsTaxaAdministrativaBeforePost both read
// this list, so an entry added here is offered and accepted at the same time. The boarding fee
// grid has its own copy of the three words in another order, which must be changed separately.
const QStringList SecaoTiposTrecho = {QStringLiteral("Estadual"), QStringLiteral("Federal"), QStringLiteral("Ambos")};

// The grid's column under the cursor is that field.
bool secaoColunaAtual(TKyDBGrid* Grade, const char* Campo)
{
    // The null test comes first because the grid may have no selected field, and then the answer
    // is false. Letter case is ignored, so a field named "gateway_id" still matches "Gateway_Id".
    return Grade->SelectedField()
           && Grade->SelectedField()->FieldName().compare(QLatin1String(Campo), Qt::CaseInsensitive) == 0;
}

} // namespace

// Builds in a fixed order: datasets with their sources, then the pages, then the grid handlers and
// extra buttons. The page descriptions copy the source pointers as they stand, so a source created
// after its page would be passed as null. The turnstile grid and its navigator are not made here;
// both must exist before this runs, because the last steps dereference them.
void TFCadSeccionamento::construirPaginasDetalhe()
{
    // Each detail made by CriarDetalhe is tied to the section through its Seccionamento_Id column.
    // Only the dataset and its source are made at this point; the columns are described later, in
    // prepararDetalhes.
    dsSeccionamentoTaxaServico =
        CriarDetalhe("SeccionamentoTaxaServico", dtsSeccionamentoTaxaServico, QStringLiteral("Seccionamento_Id"));
    dsTaxaAdministrativa =
        CriarDetalhe("TaxaAdministrativa", dtsTaxaAdministrativa, QStringLiteral("Seccionamento_Id"));
    dsContrato = CriarDetalhe("Contrato", dtsContrato, QStringLiteral("Seccionamento_Id"));
    dsPontoVenda = CriarDetalhe("PontoVenda", dtsPontoVenda, QStringLiteral("Seccionamento_Id"));
    dsSeccionamentoCartaoKycard =
        CriarDetalhe("SeccionamentoCartaoKycard", dtsSeccionamentoCartaoKycard, QStringLiteral("Seccionamento_Id"));
    dsSeccionamentoOrvita =
        CriarDetalhe("SeccionamentoOrvita", dtsSeccionamentoOrvita, QStringLiteral("Seccionamento_Id"));
    // The boarding fees follow the section only as each page visit opens them.
    dsTaxaEmbarque = new TKyZDataSet(this);
    // Made by hand, this dataset gets no section link from CriarDetalhe. Three later steps in
    // prepararDetalhes replace that link: the parameter in its filter, the BeforeOpen that fills
    // it and the BeforePost that stamps the section on the row.
    dsTaxaEmbarque->setObjectName(QStringLiteral("dsTaxaEmbarque"));
    // Sharing the master's connection lets the boarding fees see, and take part in, whatever
    // transaction the master has open.
    dsTaxaEmbarque->setConnection(dsMestre->Connection());
    dsTaxaEmbarque->setIdField(QStringLiteral("Id"));
    dtsTaxaEmbarque = new TKyDataSource(dsTaxaEmbarque, this);
    dtsTaxaEmbarque->setObjectName(QStringLiteral("dtsTaxaEmbarque"));

    // The full button set serves the pages that show a grid of many rows.
    const TSet<TKywwNavButtonStyle> todos = {nbsInsert, nbsDelete, nbsEdit, nbsPost, nbsCancel, nbsRefresh};
    // The card-product and billing pages show a single record in edits, so their navigators offer
    // neither insert nor delete.
    const TSet<TKywwNavButtonStyle> umaLinha = {nbsEdit, nbsPost, nbsCancel, nbsRefresh};
    const char* const dica = "Pressione SHIFT+F3 para localizar";
    TKywwDBNavigator* navTaxa = nullptr;
    // clang-format off
    pagSeccionamentoAgenciadora = MontarPagina(this, {.Name = "pagSeccionamentoAgenciadora", .Title = "Agenciadora",
        .Subtitle = "Seccionamento, agênciadora, taxa de serviço e gateway.", .Rows = {
            {.Kind = ckGroup, .Name = "grpTaxaServico", .Caption = "  Taxa de serviços  ",
             .Source = dtsSeccionamentoTaxaServico, .Rows = {
                {.Kind = ckRadioGroup, .Name = "rgpTaxaServicoAtivo", .Field = "Ativo", .Caption = "Habilitar serviço:",
                 .Width = 24, .Items = {"Não", "Sim"}, .Values = {"0", "1"}},
                {.Kind = ckComboBox, .Name = "cbxTaxaServicoTrecho", .Field = "Trecho", .Caption = "Tipo de trecho",
                 .Hint = "Tipo de trecho que será aplicado a regra da taxa de serviço.", .Width = 14, .Beside = true,
                 .Items = {"Nenhum", "Ambos", "Federal", "Estadual"}, .Style = csDropDownList},
                {.Kind = ckEdit, .Name = "edtTaxaServicoPercentagem", .Field = "TaxaServicoPercentagem",
                 .Caption = "Valor da taxa", .Width = 10, .Beside = true},
            }, .Into = &grpTaxaServico},
            {.Kind = ckGroup, .Name = "grpAgenciadora", .Caption = "  Agenciadora  ", .Rows = {
                {.Kind = ckComboEdit, .Name = "edtEmpresa_Codigo", .Field = "Empresa_Codigo", .Caption = "Código",
                 .Width = 8, .OnButtonClick = [this](QObject*) { edtEmpresa_CodigoButtonClick(); }, .StrZero = 5,
                 .Into = &edtEmpresa_Codigo},
                {.Kind = ckEdit, .Name = "edtEmpresa_Nome", .Field = "Empresa_Nome", .Caption = "Empresa agenciadora",
                 .Beside = true, .ReadOnly = true, .TabStop = false},
                {.Kind = ckEdit, .Name = "edtPercentualIntermediacao", .Field = "PercentualIntermediacao",
                 .Caption = "Valor da taxa", .Width = 10, .Beside = true, .ReadOnly = true, .TabStop = false},
            }},
            {.Kind = ckGroup, .Name = "grpTaxaAdministrativa", .Caption = "  Taxa de serviços para gateway  ",
             .Source = dtsTaxaAdministrativa, .Rows = {
                {.Kind = ckNavigator, .Name = "navTaxaAdministrativa", .Buttons = todos, .Into = &navTaxa},
                {.Kind = ckGrid, .Name = "grdTaxaAdministrativa", .Hint = dica, .Into = &grdTaxaAdministrativa},
            }, .Into = &grpTaxaAdministrativa},
        }});
    // One Source on the page serves both the navigator and the grid. The previous page differs:
    // two of its groups each name their own source, because it edits two detail datasets side by
    // side.
    pagTaxaEmbarque = MontarPagina(this, {.Name = "pagTaxaEmbarque", .Title = "Taxa de embarque",
        .Subtitle = "Cadastro e manutenção de taxa de embarque para o seccionamento.", .Source = dtsTaxaEmbarque,
        .Rows = {{.Kind = ckNavigator, .Name = "navTaxaEmbarque", .Buttons = todos},
                 {.Kind = ckGrid, .Name = "grdTaxaEmbarque", .Hint = dica, .Into = &grdTaxaEmbarque}}});
    pagContrato = MontarPagina(this, {.Name = "pagContrato", .Title = "Contratos",
        .Subtitle = "Cadastro e manutenção de contratos para agências terceirizadas.", .Source = dtsContrato,
        .Rows = {{.Kind = ckNavigator, .Name = "navContrato", .Buttons = todos},
                 {.Kind = ckGrid, .Name = "grdContrato", .Hint = dica, .Into = &grdContrato}}});
    pagSeccionamentoPDV = MontarPagina(this, {.Name = "pagSeccionamentoPDV", .Title = "Ponto de venda",
        .Subtitle = "Cadastro e manutenção de ponto de vendas.", .Source = dtsPontoVenda,
        .Rows = {{.Kind = ckNavigator, .Name = "navPontoVenda", .Buttons = todos},
                 {.Kind = ckGrid, .Name = "grdPontoVenda", .Hint = dica, .Into = &grdPontoVenda}}});
    // Name and CNPJ are read-only and skipped by the Tab key, since they come from the chosen
    // company. The user changes them only through Pessoa_Id, by typing an id or by the search
    // button.
    pagSeccionamentoCartaoKycard = MontarPagina(this, {.Name = "pagSeccionamentoCartaoKycard", .Title = "Cartão Kycard",
        .Subtitle = "Cadastro e manutenção do Cartão Kycard.", .Source = dtsSeccionamentoCartaoKycard, .Rows = {
            {.Kind = ckNavigator, .Name = "navCartaoKycard", .Buttons = umaLinha},
            {.Kind = ckComboEdit, .Name = "edtPessoaResponsavel_Id", .Field = "Pessoa_Id", .Caption = "Responsável",
             .Width = 8, .OnButtonClick = [this](QObject*) { edtPessoaResponsavel_IdButtonClick(); }},
            {.Kind = ckEdit, .Name = "edtPessoa_NomeUsual", .Field = "Pessoa_NomeUsual", .Caption = "Nome",
             .Beside = true, .ReadOnly = true, .TabStop = false},
            {.Kind = ckEdit, .Name = "edtPessoa_CNPJ", .Field = "Pessoa_CNPJ", .Caption = "CNPJ", .Width = 20,
             .ReadOnly = true, .TabStop = false},
            {.Kind = ckEdit, .Name = "edtToken", .Field = "Token", .Caption = "Token", .Into = &edtToken},
            {.Kind = ckCheckBox, .Name = "chkCartaoKycardAtivo", .Field = "Ativo", .Caption = "Ativo?"},
            {.Kind = ckEdit, .Name = "edtCartaoDataHoraRegistro", .Field = "DataHoraRegistro",
             .Caption = "Data e hora de registro", .Width = 20, .ReadOnly = true, .TabStop = false},
            {.Kind = ckEdit, .Name = "edtCartaoDataHoraAlteracao", .Field = "DataHoraAlteracao",
             .Caption = "Data e hora de alteração", .Width = 20, .Beside = true, .ReadOnly = true, .TabStop = false},
        }});
    // The page shows the same edits to everyone. Whether Codigo and Email can be changed is
    // settled by the field flags chosen in prepararDetalhes, not by the controls.
    pagDadosCobranca = MontarPagina(this, {.Name = "pagDadosCobranca", .Title = "Dados de cobrança",
        .Subtitle = "Cadastro e manutenção de cobrança do seccionamento.", .Source = dtsSeccionamentoOrvita, .Rows = {
            {.Kind = ckNavigator, .Name = "navDadosCobranca", .Buttons = umaLinha},
            {.Kind = ckEdit, .Name = "edtOrvitaCodigo", .Field = "Codigo", .Caption = "Código único HUB de negócio",
             .Width = 30},
            {.Kind = ckEdit, .Name = "edtOrvitaEmail", .Field = "Email", .Caption = "E-mail de cobrança"},
            {.Kind = ckEdit, .Name = "edtOrvitaDataHoraRegistro", .Field = "DataHoraRegistro",
             .Caption = "Data e hora de registro", .Width = 20, .ReadOnly = true, .TabStop = false},
            {.Kind = ckEdit, .Name = "edtOrvitaDataHoraAlteracao", .Field = "DataHoraAlteracao",
             .Caption = "Data e hora de alteração", .Width = 20, .Beside = true, .ReadOnly = true, .TabStop = false},
        }});
    // clang-format on
    // The token is typed, never read back: the edit shows only its mask.
    edtToken->Editor()->setEchoMode(QLineEdit::Password);
    // The grid reports only that an edit button was pressed, not in which column, so each handler
    // first checks the selected column itself.
    grdTaxaAdministrativa->OnEditButtonClick = [this](TDBGrid&) { grdTaxaAdministrativaEditButtonClick(); };
    grdCatracaEletronica->OnEditButtonClick = [this](TDBGrid&) { grdCatracaEletronicaEditButtonClick(); };

    // The two deletes of their own: a fee after a question and a log row, a turnstile link ended.
    navTaxa->Button(nbsDelete)->setVisible(false);
    // The replacement button leads to navExcluirTxAdmClick, which asks before it deletes. The
    // navigator's own delete button is hidden just above so that the question cannot be bypassed
    // from this bar.
    navExcluirTxAdm = BotaoNavegador(
        navTaxa, {.Name = "navExcluirTxAdm", .Caption = "Excluir", .Icon = QStyle::SP_TrashIcon, .OnClick = [this] {
                      navExcluirTxAdmClick();
                  }});
    TKywwDBNavigator* navCatraca = wwNavCatraca;
    // The built-in delete button gives up its object name in favour of a distinct one, so that a
    // lookup by name finds the button added next and not the navigator's own.
    navCatraca->Button(nbsDelete)->setObjectName(QStringLiteral("wwNavCatracaExcluirNavegador"));
    // This button does not delete the row: its handler sets Ativo to 0 and keeps the link in the
    // table.
    wwNavCatracaExcluir = BotaoNavegador(navCatraca, {.Name = "wwNavCatracaExcluir",
                                                      .Caption = "Excluir",
                                                      .Icon = QStyle::SP_TrashIcon,
                                                      .Hint = "Excluir Empresa",
                                                      .OnClick = [this] { wwNavCatracaExcluirClick(); }});
    // Both buttons start disabled and are enabled by the AfterOpen handlers of their datasets, so
    // they cannot be pressed before there is an open dataset to act on.
    for (TKywwNavButton* b : {navExcluirTxAdm, wwNavCatracaExcluir})
        b->setEnabled(false);
}

// Describes the columns first and attaches the events afterwards. The datasets, grids and extra
// buttons used here come from construirPaginasDetalhe, which therefore has to run earlier. Rules
// on single values sit in the field descriptions or in BeforePost, while the rules that query the
// database sit in BeforeUpdate.
void TFCadSeccionamento::prepararDetalhes()
{
    // The flag sets are shared by the tables below. ffHistory marks a column for the audit rows,
    // so leaving it out of a column, as with Token, keeps its values out of them.
    const TKyMetaFieldFlags editado = ffInsert | ffModify | ffHistory;
    const TKyMetaFieldFlags exigido = editado | ffRequired;
    // The key is hidden and read-only: the user neither sees nor types an Id, but the duplicate
    // checks below read it to identify the current row.
    const TKyMetaFieldFlags chave = ffKey | ffReadOnly | ffHide;
    // The section is written on insert and is not open to modification, so a saved row stays with
    // the section it was created under.
    const TKyMetaFieldFlags secao = ffInsert | ffReadOnly | ffHide | ffHistory;
    // This binds a pointer to the object that GetEvento returns, not a copy, so that object has to
    // outlive the datasets that keep the handler.
    const auto dataSet = std::bind_front(&TEvento::DataSetText, &GetEvento());
    // Two session expressions with a space between them make one date-and-time text. As a default
    // it fills the read-only time columns of a new row on the screen.
    const char* const agora = "{KySession.SQLDate} {KySession.SQLTime}";
    // clang-format off
    dsSeccionamentoTaxaServico->Metadata().Describe({.TableName = "SeccionamentoTaxaServico"}, {
        {.FieldName = "Id", .Origin = "SeccionamentoTaxaServico.Id", .DataType = ftInteger, .Flags = chave},
        {.FieldName = "Seccionamento_Id", .Origin = "SeccionamentoTaxaServico.Seccionamento_Id", .DataType = ftInteger,
         .Flags = secao},
        {.FieldName = "Ativo", .Origin = "SeccionamentoTaxaServico.Ativo", .DataType = ftSmallint,
         .DisplayLabel = "Ativo", .DefaultValue = 0, .Flags = exigido},
        {.FieldName = "TaxaServicoPercentagem", .Origin = "SeccionamentoTaxaServico.TaxaServicoPercentagem",
         .DataType = ftCurrency, .DisplayFormat = "#,##0.00%", .DisplayLabel = "Valor da taxa", .DefaultValue = 0,
         .Flags = exigido},
        {.FieldName = "Trecho", .Origin = "SeccionamentoTaxaServico.Trecho", .DataType = ftString,
         .DisplayLabel = "Tipo de trecho", .DefaultValue = "Ambos", .Flags = exigido},
        {.FieldName = "DataHoraRegistro", .Origin = "SeccionamentoTaxaServico.DataHoraRegistro", .DataType = ftString,
         .Flags = ffReadOnly},
        {.FieldName = "DataHoraAtualizacao", .Origin = "SeccionamentoTaxaServico.DataHoraAtualizacao",
         .DataType = ftString, .Flags = ffReadOnly},
    });

    dsTaxaAdministrativa->setRefreshType(rtAll);
    // The left join keeps a fee in the grid even when its gateway row is not found;
    // Gateway_Descricao is then empty. An inner join would hide such a fee, and it could no longer
    // be corrected or deleted here.
    dsTaxaAdministrativa->Metadata().Describe({.TableName = "SeccionamentoTaxaAdministrativa",
        .Joins = "LEFT JOIN KyPassagem.Gateway ON Gateway.Id = SeccionamentoTaxaAdministrativa.Gateway_Id ",
        .Order = "SeccionamentoTaxaAdministrativa.Id"}, {
        {.FieldName = "Id", .Origin = "SeccionamentoTaxaAdministrativa.Id", .DataType = ftInteger, .Flags = chave},
        {.FieldName = "Seccionamento_Id", .Origin = "SeccionamentoTaxaAdministrativa.Seccionamento_Id",
         .DataType = ftInteger, .Flags = ffInsert | ffModify | ffHide | ffHistory},
        {.FieldName = "Gateway_Id", .Origin = "SeccionamentoTaxaAdministrativa.Gateway_Id", .DataType = ftInteger,
         .DisplayLabel = "Id Gateway", .DisplayWidth = 10, .Flags = exigido,
         .OnSetText = [this](Field&, const QString& texto) {
             // The handler works on the whole dataset instead of the single field it is called
             // for, because a gateway choice concerns two columns: the stored Gateway_Id and the
             // description shown beside it.
             GetEvento().GatewaySetText(*dsTaxaAdministrativa, QStringLiteral("Gateway_Id"),
                                        QStringLiteral("Gateway_Descricao"), texto);
         }},
        {.FieldName = "Gateway_Descricao", .Origin = "Gateway.Description", .DataType = ftString,
         .DisplayLabel = "Gateway", .DisplayWidth = 30, .Flags = ffReadOnly},
        {.FieldName = "Habilitado", .Origin = "SeccionamentoTaxaAdministrativa.Habilitado", .DataType = ftSmallint,
         .DisplayLabel = "Habilitado", .DisplayWidth = 5, .DefaultValue = -1, .Flags = exigido,
         .OnGetText = std::bind_front(&TEvento::BooleanGetText, &GetEvento()),
         .OnSetText = std::bind_front(&TEvento::BooleanSetText, &GetEvento())},
        {.FieldName = "TipoTrecho", .Origin = "SeccionamentoTaxaAdministrativa.TipoTrecho", .DataType = ftString,
         .DisplayLabel = "Tipo de Trecho", .DisplayWidth = 15, .DefaultValue = "Ambos", .Flags = exigido},
        {.FieldName = "TipoValor", .Origin = "SeccionamentoTaxaAdministrativa.TipoValor", .DataType = ftString,
         .DisplayLabel = "Tipo", .DisplayWidth = 12, .DefaultValue = "Porcentagem", .Flags = exigido},
        {.FieldName = "Valor", .Origin = "SeccionamentoTaxaAdministrativa.Valor", .DataType = ftCurrency,
         .DisplayFormat = "#,##0.00", .DisplayLabel = "Valor", .DisplayWidth = 10, .DefaultValue = 0,
         .Flags = exigido},
        {.FieldName = "DataHoraRegistro", .Origin = "SeccionamentoTaxaAdministrativa.DataHoraRegistro",
         .DataType = ftString, .DisplayLabel = "Data/Hora Registro", .DefaultValue = agora, .Flags = ffReadOnly},
        {.FieldName = "DataHoraAlteracao", .Origin = "SeccionamentoTaxaAdministrativa.DataHoraAlteracao",
         .DataType = ftString, .DisplayLabel = "Data/Hora Alteração", .DefaultValue = agora, .Flags = ffReadOnly},
    });

    dsTaxaEmbarque->setRefreshType(rtAll);
    // The filter takes the section from a parameter, so the same query serves each section once
    // BeforeOpen has set the value. Rows come in order of the date they take effect.
    dsTaxaEmbarque->Metadata().Describe({.TableName = "TaxaEmbarque",
        .ConstFilter = "TaxaEmbarque.Seccionamento_Id = :Seccionamento_Id", .Order = "TaxaEmbarque.VigenciaTarifa"}, {
        {.FieldName = "Id", .Origin = "TaxaEmbarque.Id", .DataType = ftInteger, .Flags = chave},
        {.FieldName = "Seccionamento_Id", .Origin = "TaxaEmbarque.Seccionamento_Id", .DataType = ftInteger,
         .Flags = secao},
        {.FieldName = "Km", .Origin = "TaxaEmbarque.Km", .DataType = ftFloat, .DisplayFormat = "0.###",
         .DisplayLabel = "Km", .Flags = exigido},
        {.FieldName = "Valor", .Origin = "TaxaEmbarque.Valor", .DataType = ftCurrency, .DisplayFormat = "#,##0.00",
         .DisplayLabel = "Valor", .Flags = exigido},
        {.FieldName = "VigenciaTarifa", .Origin = "TaxaEmbarque.VigenciaTarifa", .DataType = ftDate,
         .DisplayLabel = "Vigência", .Flags = exigido, .OnSetText = dataSet},
        {.FieldName = "TrechoTipo", .Origin = "TaxaEmbarque.TrechoTipo", .DataType = ftString,
         .DisplayLabel = "Tipo de trecho", .DefaultValue = "Ambos", .Flags = editado},
    });
    // The parameter named in ConstFilter is added by hand here. BeforeOpen looks it up by this
    // same name, so the three spellings must stay equal.
    dsTaxaEmbarque->Params().Add(QStringLiteral("Seccionamento_Id"));

    dsContrato->setRefreshType(rtAll);
    // Contracts are listed by their starting date. Both dates and the number are required, but no
    // rule here compares the two dates or looks for contracts that overlap.
    dsContrato->Metadata().Describe({.TableName = "SeccionamentoContrato", .Order = "SeccionamentoContrato.DataInicial"}, {
        {.FieldName = "Id", .Origin = "SeccionamentoContrato.Id", .DataType = ftInteger, .Flags = chave},
        {.FieldName = "Seccionamento_Id", .Origin = "SeccionamentoContrato.Seccionamento_Id", .DataType = ftInteger,
         .Flags = secao},
        {.FieldName = "Numero", .Origin = "SeccionamentoContrato.Numero", .DataType = ftString, .DisplayLabel = "Número",
         .Flags = exigido},
        {.FieldName = "DataInicial", .Origin = "SeccionamentoContrato.DataInicial", .DataType = ftDate,
         .DisplayLabel = "Data inicial", .Flags = exigido, .OnSetText = dataSet},
        {.FieldName = "DataFinal", .Origin = "SeccionamentoContrato.DataFinal", .DataType = ftDate,
         .DisplayLabel = "Data final", .Flags = exigido, .OnSetText = dataSet},
        {.FieldName = "Situacao", .Origin = "SeccionamentoContrato.Situacao", .DataType = ftString,
         .DisplayLabel = "Situação", .Flags = exigido,
         .OnSetText = [](Field& f, const QString& texto) {
             // Typed text is matched against the same three situations that the AfterOpen of this
             // dataset puts in the pick list. A new situation has to be added in both places, or
             // it would be offered without being known here.
             GetEvento().EnumSetText(f, texto, {QStringLiteral("Ativo"), QStringLiteral("Inativo"),
                                                QStringLiteral("Bloqueado")});
         }},
    });

    dsPontoVenda->setRefreshType(rtAll);
    // Only terminals with a serial number are listed: a row whose NumeroHD is null stays in the
    // table but does not appear in the grid. The latest updated terminal comes first.
    dsPontoVenda->Metadata().Describe({.TableName = "SeccionamentoPDV",
        .ConstFilter = " NOT SeccionamentoPDV.NumeroHD IS NULL ", .Order = "SeccionamentoPDV.DataHoraAtualizacao DESC"}, {
        {.FieldName = "Id", .Origin = "SeccionamentoPDV.Id", .DataType = ftInteger, .Flags = chave},
        {.FieldName = "Seccionamento_Id", .Origin = "SeccionamentoPDV.Seccionamento_Id", .DataType = ftInteger,
         .Flags = ffInsert | ffReadOnly | ffHide},
        {.FieldName = "Terminal", .Origin = "SeccionamentoPDV.Terminal", .DataType = ftString,
         .DisplayLabel = "Terminal", .DisplayWidth = 35, .Flags = exigido},
        {.FieldName = "NumeroHD", .Origin = "SeccionamentoPDV.NumeroHD", .DataType = ftString,
         .DisplayLabel = "N° Série", .DisplayWidth = 15, .Flags = exigido},
        {.FieldName = "DataHoraAtualizacao", .Origin = "SeccionamentoPDV.DataHoraAtualizacao", .DataType = ftString,
         .DisplayLabel = "Data hora", .DisplayWidth = 18, .Flags = ffReadOnly},
        {.FieldName = "Versao", .Origin = "SeccionamentoPDV.Versao", .DataType = ftString, .DisplayLabel = "Versão",
         .DisplayWidth = 10, .Flags = ffReadOnly},
    });

    dsCatracaEletronica->setRefreshType(rtAll);
    // The filter on Ativo is what makes an ended link vanish from the grid: the delete button
    // writes 0 there and refreshes. Both joins are inner, so a link without its company or person
    // row is not listed either.
    dsCatracaEletronica->Metadata().Describe({.TableName = "SeccionamentoCatracaEletronica",
        .Joins = "JOIN PessoaEmpresa ON SeccionamentoCatracaEletronica.PessoaEmpresa_Id = PessoaEmpresa.Id "
                 "JOIN Pessoa ON PessoaEmpresa.Pessoa_Id = Pessoa.Id ",
        .ConstFilter = "SeccionamentoCatracaEletronica.Ativo = 1", .Order = "PessoaEmpresa.Codigo"}, {
        {.FieldName = "Id", .Origin = "SeccionamentoCatracaEletronica.Id", .DataType = ftInteger, .Flags = chave},
        {.FieldName = "Seccionamento_Id", .Origin = "SeccionamentoCatracaEletronica.Seccionamento_Id",
         .DataType = ftInteger, .Flags = ffInsert | ffModify | ffHide | ffHistory},
        {.FieldName = "PessoaEmpresa_Id", .Origin = "SeccionamentoCatracaEletronica.PessoaEmpresa_Id",
         .DataType = ftInteger, .Flags = ffInsert | ffModify | ffHide | ffHistory},
        {.FieldName = "PessoaEmpresa_Codigo", .Origin = "PessoaEmpresa.Codigo", .DataType = ftInteger,
         .DisplayLabel = "Código", .DisplayWidth = 10, .Flags = ffRequired,
         .OnSetText = [this](Field&, const QString& texto) {
             // The user types the company's code, which belongs to the joined table and is not
             // written with the link. The handler is given the names of the id, code and name
             // columns so that they can change together; the link itself stores PessoaEmpresa_Id.
             GetEvento().EmpresaSetText(*dsCatracaEletronica, QString(), QStringLiteral("PessoaEmpresa_Id"),
                                        QStringLiteral("PessoaEmpresa_Codigo"), QStringLiteral("PessoaEmpresa_Nome"),
                                        QString(), texto);
         }},
        {.FieldName = "PessoaEmpresa_Nome", .Origin = "Pessoa.Nome", .DataType = ftString, .DisplayLabel = "Empresa",
         .DisplayWidth = 45, .Flags = ffReadOnly},
        {.FieldName = "Ativo", .Origin = "SeccionamentoCatracaEletronica.Ativo", .DataType = ftSmallint,
         .DisplayWidth = 5, .DefaultValue = 1, .Flags = ffInsert | ffModify | ffHide | ffRequired},
        {.FieldName = "DataHoraRegistro", .Origin = "SeccionamentoCatracaEletronica.DataHoraRegistro",
         .DataType = ftString, .DisplayLabel = "Data/Hora Registro", .DefaultValue = agora, .Flags = ffReadOnly},
        {.FieldName = "DataHoraAtualizacao", .Origin = "SeccionamentoCatracaEletronica.DataHoraAtualizacao",
         .DataType = ftString, .DisplayLabel = "Data/Hora Atualização", .DefaultValue = agora, .Flags = ffReadOnly},
    });

    // A link written before the responsible company was kept still shows.
    dsSeccionamentoCartaoKycard->Metadata().Describe({.TableName = "SeccionamentoCartaoKycard",
        .Joins = "LEFT JOIN Pessoa ON Pessoa.Id = SeccionamentoCartaoKycard.Pessoa_Id "
                 "LEFT JOIN PessoaJuridica ON PessoaJuridica.Pessoa_Id = Pessoa.Id ",
        .Order = "SeccionamentoCartaoKycard.Id"}, {
        {.FieldName = "Id", .Origin = "SeccionamentoCartaoKycard.Id", .DataType = ftInteger, .Flags = chave},
        {.FieldName = "Seccionamento_Id", .Origin = "SeccionamentoCartaoKycard.Seccionamento_Id", .DataType = ftInteger,
         .Flags = ffInsert | ffReadOnly | ffHide},
        {.FieldName = "Pessoa_Id", .Origin = "SeccionamentoCartaoKycard.Pessoa_Id", .DataType = ftInteger,
         .DisplayLabel = "Responsável", .Flags = exigido,
         .OnSetText = [this](Field&, const QString& texto) {
             // Typed ids are held to the same condition, Pessoa.eEmpresa, that the search button
             // uses, so both ways of choosing the responsible company draw on the same people. The
             // %d in the message is the place for a number.
             GetEvento().PessoaJuridicaSetText(*dsSeccionamentoCartaoKycard, QStringLiteral("Pessoa_Id"),
                                               QStringLiteral("Pessoa_NomeUsual"), QStringLiteral("Pessoa_CNPJ"), texto,
                                               QStringLiteral("Pessoa.eEmpresa"),
                                               QStringLiteral("Pessoa não cadastrada ou indisponível: %d"));
         }},
        {.FieldName = "Pessoa_NomeUsual", .Origin = "Pessoa.NomeUsual", .DataType = ftString, .Flags = ffReadOnly},
        {.FieldName = "Pessoa_CNPJ", .Origin = "PessoaJuridica.CNPJ", .DataType = ftString, .Flags = ffReadOnly},
        // Not audited: the audit rows would keep what the seal protects.
        {.FieldName = "Token", .Origin = "SeccionamentoCartaoKycard.Token", .DataType = ftString,
         .DisplayLabel = "Token", .Flags = ffInsert | ffModify | ffRequired | ffHide},
        {.FieldName = "Ativo", .Origin = "SeccionamentoCartaoKycard.Ativo", .DataType = ftSmallint,
         .DisplayLabel = "Ativo", .DefaultValue = 1, .Flags = exigido},
        {.FieldName = "DataHoraRegistro", .Origin = "SeccionamentoCartaoKycard.DataHoraRegistro", .DataType = ftString,
         .Flags = ffReadOnly},
        {.FieldName = "DataHoraAlteracao", .Origin = "SeccionamentoCartaoKycard.DataHoraAlteracao",
         .DataType = ftString, .Flags = ffReadOnly},
    });

    // The billing codes are written only by those allowed when the screen is prepared.
    const TKyMetaFieldFlags cobranca = DM->ActionList.Permitido("actPermitirConfigurarSeccionamentoOrvita") ? editado : ffReadOnly;
    // Without the right, the two billing columns carry only ffReadOnly, so they lose the audit
    // flag together with the write flags. The right is read once here; a change to it takes effect
    // when the screen is prepared again.
    dsSeccionamentoOrvita->Metadata().Describe({.TableName = "SeccionamentoOrvita", .Order = "SeccionamentoOrvita.Id"}, {
        {.FieldName = "Id", .Origin = "SeccionamentoOrvita.Id", .DataType = ftInteger, .Flags = chave},
        {.FieldName = "Seccionamento_Id", .Origin = "SeccionamentoOrvita.Seccionamento_Id", .DataType = ftInteger,
         .Flags = ffInsert | ffReadOnly | ffHide},
        {.FieldName = "Codigo", .Origin = "SeccionamentoOrvita.Codigo", .DataType = ftString, .DisplayLabel = "Código",
         .Flags = cobranca},
        {.FieldName = "Email", .Origin = "SeccionamentoOrvita.Email", .DataType = ftString,
         .DisplayLabel = "E-mail de cobrança", .Flags = cobranca},
        {.FieldName = "DataHoraRegistro", .Origin = "SeccionamentoOrvita.DataHoraRegistro", .DataType = ftString,
         .Flags = ffReadOnly},
        {.FieldName = "DataHoraAlteracao", .Origin = "SeccionamentoOrvita.DataHoraAlteracao", .DataType = ftString,
         .Flags = ffReadOnly},
    });
    // clang-format on

    dsTaxaAdministrativa->AfterOpen = [this](DataSet&) {
        // The ellipsis goes on the one column that grdTaxaAdministrativaEditButtonClick answers
        // to. Moving it to another column means changing the name tested there as well.
        grdTaxaAdministrativa->SetButtonStyle(QStringLiteral("Gateway_Id"), cbsEllipsis);
        grdTaxaAdministrativa->SetPickList(QStringLiteral("Habilitado"),
                                           {QStringLiteral("Não"), QStringLiteral("Sim")});
        // A pick list only offers values. The text is checked again in BeforePost, against this
        // same list.
        grdTaxaAdministrativa->SetPickList(QStringLiteral("TipoTrecho"), SecaoTiposTrecho);
        grdTaxaAdministrativa->SetPickList(QStringLiteral("TipoValor"),
                                           {QStringLiteral("Porcentagem"), QStringLiteral("Valor")});
        // The button was created disabled; from the first opening on it can be pressed, and its
        // handler copes with an empty grid by itself.
        navExcluirTxAdm->setEnabled(true);
    };
    // Checks what can be judged from the row alone, without a query; the comparison with the
    // section's other fees follows in BeforeUpdate.
    dsTaxaAdministrativa->BeforePost = [this](DataSet&) { dsTaxaAdministrativaBeforePost(); };
    dsTaxaAdministrativa->BeforeUpdate = [this](DataSet&, TUpdateKind kind) {
        // A delete is let through because removing a fee cannot create an overlap. Otherwise the
        // section, gateway and stretch type are compared with the stored fees, and the row's own
        // Id goes along so that an edited fee can be told apart from the others.
        if (kind != ukDelete
            && TaxaAdministrativaSobreposta(*dsMestre->Connection(), Seccionamento_Id(),
                                            dsTaxaAdministrativa->FieldByName("Gateway_Id").AsInteger(),
                                            dsTaxaAdministrativa->FieldByName("TipoTrecho").AsString(),
                                            dsTaxaAdministrativa->FieldByName("Id").AsInteger()))
            RaiseError(QStringLiteral(
                "Não é permitido cadastrar uma nova taxa administrativa para essa combinação de informações."));
    };
    // Attached to the dataset and not to the button, so that each delete made through this dataset
    // writes its log row, whichever control started it.
    dsTaxaAdministrativa->BeforeDelete = [this](DataSet&) { dsTaxaAdministrativaBeforeDelete(); };

    dsTaxaEmbarque->BeforeOpen = [this](DataSet&) {
        // The value is read afresh at each opening, so the dataset must be closed and reopened to
        // follow the master to another section. With no section the id is 0.
        dsTaxaEmbarque->ParamByName("Seccionamento_Id").setValue(Variant(Seccionamento_Id()));
    };
    dsTaxaEmbarque->AfterOpen = [this](DataSet&) {
        grdTaxaEmbarque->SetPickList(QStringLiteral("TrechoTipo"),
                                     {QStringLiteral("Ambos"), QStringLiteral("Estadual"), QStringLiteral("Federal")});
    };
    dsTaxaEmbarque->BeforePost = [this](DataSet&) {
        // The section is not supplied by a master link here, so it is stamped on the row just
        // before posting. ForceValue is used because the column is flagged read-only.
        dsTaxaEmbarque->ForceValue(QStringLiteral("Seccionamento_Id"), Variant(Seccionamento_Id()));
    };

    dsContrato->AfterOpen = [this](DataSet&) {
        // These three words repeat the ones accepted by the field's OnSetText above; the two lists
        // must stay the same.
        grdContrato->SetPickList(QStringLiteral("Situacao"),
                                 {QStringLiteral("Ativo"), QStringLiteral("Inativo"), QStringLiteral("Bloqueado")});
    };

    dsPontoVenda->BeforeUpdate = [this](DataSet&, TUpdateKind kind) {
        // The duplicate test is for inserts and changes only. A terminal being deleted must not be
        // stopped because its name is also in use elsewhere.
        if (kind != ukDelete)
            dsPontoVendaBeforePost();
    };
    // Runs before the terminal is removed, which is the moment when the user can still back out
    // and the dependent rows can still be found by its Id.
    dsPontoVenda->BeforeDelete = [this](DataSet&) { dsPontoVendaBeforeDelete(); };

    dsCatracaEletronica->AfterOpen = [this](DataSet&) {
        // The code column gets the button, although the id is what is stored, because
        // PessoaEmpresa_Id is hidden. The handler tests for this same column name.
        grdCatracaEletronica->SetButtonStyle(QStringLiteral("PessoaEmpresa_Codigo"), cbsEllipsis);
        wwNavCatracaExcluir->setEnabled(true);
    };
    dsCatracaEletronica->BeforeUpdate = [this](DataSet&, TUpdateKind kind) { dsCatracaEletronicaBeforeUpdate(kind); };

    // Tokens of an earlier installation are sealed before anything reads them here.
    dsSeccionamentoCartaoKycard->BeforeOpen = [this](DataSet&) {
        // Id 0 means that there is no section, or that the new one is not yet written; no stored
        // token can belong to it, so the update is skipped.
        if (Seccionamento_Id() != 0)
            SelarTokensKycardEmClaro(*dsMestre->Connection(), Seccionamento_Id());
    };
    dsSeccionamentoCartaoKycard->BeforePost = [this](DataSet&) { dsSeccionamentoCartaoKycardBeforePost(); };
}

// Reads the rights once and keeps the two answers in fields, because
// pagSeccionamentoAgenciadoraPage needs them again at each visit. Until this has run both are
// false, and the page then touches neither fee dataset.
void TFCadSeccionamento::aplicarDireitosDetalhes()
{
    // The service fee needs both the user's right and the parameter set to exactly "S". With the
    // right granted and the parameter at "N", or at a lower-case "s", the group stays hidden.
    FTaxaServicoVisivel = DM->ActionList.Permitido("actPermitirConfigurarTaxaServico")
                          && GetParametro().AsString(QStringLiteral("HabilitarTaxaServico")) == QLatin1String("S");
    FTaxaAdministrativaVisivel = DM->ActionList.Permitido("actPermitirConfigurarTaxaAdministrativa");
    grpTaxaServico->setVisible(FTaxaServicoVisivel);
    grpTaxaAdministrativa->setVisible(FTaxaAdministrativaVisivel);
}

// Decides which detail pages can be reached for the current record. Each condition starts with
// Secao, so without a section the rest is not evaluated and the master's fields are not read. The
// fee and billing pages are not switched here.
void TFCadSeccionamento::habilitarPaginasDetalhe(bool Secao)
{
    // The type stays an empty text when there is no section, which spares a read from a master
    // without a record.
    const QString tipo = Secao ? dsMestre->FieldByName("Tipo").AsString() : QString();
    // Only a value of exactly 1 opens the boarding fees: a section with eRodoviaria at 0 has the
    // page closed. This is a property of the section, so no user right is asked for.
    pagTaxaEmbarque->setPageEnabled(Secao && dsMestre->FieldByName("eRodoviaria").AsInteger() == 1);
    pagContrato->setPageEnabled(Secao && TipoComContrato(tipo));
    pagSeccionamentoPDV->setPageEnabled(Secao && DM->ActionList.Permitido("actPermitirConfigurarPDV"));
    // The card page needs three things at once: a section, a type that takes the card product and
    // the user's right. The right alone does not open it for a section of another type.
    pagSeccionamentoCartaoKycard->setPageEnabled(Secao && TipoComCartaoKycard(tipo)
                                                 && DM->ActionList.Permitido("actPermitirCadastrarCartaoKycard"));
}

// Prepares the page when it is shown, and touches only those fee datasets whose group the user can
// see.
void TFCadSeccionamento::pagSeccionamentoAgenciadoraPage()
{
    // The group has no navigator, so the record is put in edit mode here for its controls to
    // accept a change. When the group is hidden, the record is left alone.
    if (FTaxaServicoVisivel)
        dsSeccionamentoTaxaServico->Edit();
    // The gateway fees of a new section are written by a direct call on the connection and not
    // through this dataset, so a refresh is what brings them into the grid. A closed dataset has
    // nothing to refresh and is left closed.
    if (FTaxaAdministrativaVisivel && dsTaxaAdministrativa->Active())
        dsTaxaAdministrativa->RefreshAll();
    edtEmpresa_Codigo->setFocus();
}

// ---- Gateway fees

void TFCadSeccionamento::GerarTaxasAdministrativas()
{
    ::GerarTaxasAdministrativas(*dsMestre->Connection(), Seccionamento_Id());
}

// The leading :: is needed: without it the name would find this method itself and not the free
// function. The work runs on the master's connection, so a fee added during the section's insert
// shares its transaction and is undone with it.
void TFCadSeccionamento::InserirTaxaAdministrativa(int Secao_Id, int Gateway_Id)
{
    ::InserirTaxaAdministrativa(*dsMestre->Connection(), Secao_Id, Gateway_Id);
}

void TFCadSeccionamento::dsTaxaAdministrativaBeforePost()
{
    // An enabled fee must have a value above zero. With Habilitado at 1, a Valor of 0.00 or less
    // is refused and 0.01 passes; with Habilitado at 0, a Valor of 0.00 is accepted, so a fee can
    // be kept switched off without an amount.
    if (dsTaxaAdministrativa->FieldByName("Habilitado").AsInteger() == 1
        && dsTaxaAdministrativa->FieldByName("Valor").AsCurrency() <= Currency())
        RaiseError(QStringLiteral("É necessário informar um valor para a taxa administrativa."));
    // The comparison is exact, including letter case: "Federal" passes, while "federal" or an
    // empty text is refused. The pick list does not make this check needless, since a value can
    // reach the field in other ways.
    if (!SecaoTiposTrecho.contains(dsTaxaAdministrativa->FieldByName("TipoTrecho").AsString()))
        RaiseError(
            QStringLiteral("O tipo de trecho informado não é válido, informe \"Estaudal\", \"Federal\" ou \"Ambos\"."));
}

// Writes the log while the row is still current. After the delete the cursor would stand on
// another fee, and the id, gateway and value in the text would be the wrong ones.
void TFCadSeccionamento::dsTaxaAdministrativaBeforeDelete()
{
    // Without the data module there is no one to write the log; the method returns quietly and the
    // delete goes on without a log row.
    if (!DM)
        return;
    const DataSet& t = *dsTaxaAdministrativa;
    // The text names the section by the master's code and name as well as the fee's own fields, so
    // the log entry can be understood after the fee no longer exists.
    DM->LogBanco(QStringLiteral("Tramela ZoriDiruvi"), QStringLiteral("Exclusão taxa administrativa"),
                 TextoExclusaoTaxaAdministrativa(
                     t.FieldByName("Id").AsInteger(), dsMestre->FieldByName("Codigo").AsString(),
                     dsMestre->FieldByName("Nome").AsString(), t.FieldByName("Gateway_Id").AsInteger(),
                     t.FieldByName("Gateway_Descricao").AsString(), t.FieldByName("TipoValor").AsString(),
                     t.FieldByName("Valor").AsCurrency()),
                 QStringLiteral("Sucesso."), 0);
}

// Asks, deletes and rereads the list. The log row is not written here: Delete sets off the
// dataset's BeforeDelete, which does it.
void TFCadSeccionamento::navExcluirTxAdmClick()
{
    // The button is enabled as soon as the dataset opens, even with no rows, so an empty grid has
    // to be caught here before the question is asked.
    if (!dsTaxaAdministrativa->Active() || dsTaxaAdministrativa->IsEmpty())
        return;
    // No is the default button, and any answer other than Yes, including closing the box, leaves
    // the fee in place.
    if (MessageDlgDef(QStringLiteral("Deseja realmente excluir este registro?"), mtConfirmation, {mbYes, mbNo}, mbNo)
        != mrYes)
        return;
    dsTaxaAdministrativa->Delete();
    dsTaxaAdministrativa->RefreshAll();
}

void TFCadSeccionamento::grdTaxaAdministrativaEditButtonClick()
{
    // Only the gateway column has a search; for another column, or none, the press is ignored.
    if (!secaoColunaAtual(grdTaxaAdministrativa, "Gateway_Id"))
        return;
    TGateway g;
    // The search fills g only when the user picks something. On cancel the row keeps its former
    // gateway.
    if (!GetBusca().Gateway(g))
        return;
    // Id and description are set together, because the description is a read-only column from the
    // joined table and would otherwise go on showing the previous gateway.
    ForcarEscolha(*dsTaxaAdministrativa, {{"Gateway_Id", Variant(g.Id)}, {"Gateway_Descricao", Variant(g.Descricao)}});
}

// ---- Turnstiles

void TFCadSeccionamento::dsCatracaEletronicaBeforeUpdate(TUpdateKind)
{
    const Field& empresa = dsCatracaEletronica->FieldByName("PessoaEmpresa_Id");
    // A link without a company has nothing to be compared with, so the duplicate query is skipped.
    // Whether the company may be missing is a matter for the required flag on
    // PessoaEmpresa_Codigo.
    if (empresa.IsNull())
        return;
    // The same company may not be active twice for one section. The row's own Id is passed too, so
    // that editing an existing link can be told apart from adding a second one.
    if (CatracaAtivaDuplicada(*dsMestre->Connection(), Seccionamento_Id(), empresa.AsInteger(),
                              dsCatracaEletronica->FieldByName("Id").AsInteger()))
        RaiseError(QStringLiteral("Essa empresa já está ativa para seccionamento!"));
}

// Ends a turnstile link without deleting it: the row is edited, marked inactive and posted, so it
// stays in the table for later reference.
void TFCadSeccionamento::wwNavCatracaExcluirClick()
{
    if (!dsCatracaEletronica->Active() || dsCatracaEletronica->IsEmpty())
        return;
    if (MessageDlgDef(QStringLiteral("Deseja excluir a catraca eletrônica para essa empresa?"), mtConfirmation,
                      {mbYes, mbNo}, mbNo)
        != mrYes)
        return;
    // Edit has to come before the assignment and Post after it. Post also sends the change through
    // BeforeUpdate, so the company check runs for this write as well.
    dsCatracaEletronica->Edit();
    dsCatracaEletronica->FieldByName("Ativo").setAsInteger(0);
    dsCatracaEletronica->Post();
    // The dataset filters on Ativo = 1, but the row just changed is still in the loaded list;
    // reading it again is what removes it from the grid.
    dsCatracaEletronica->RefreshAll();
}

void TFCadSeccionamento::grdCatracaEletronicaEditButtonClick()
{
    // The button belongs to the company code column; a press while another column is selected does
    // nothing.
    if (!secaoColunaAtual(grdCatracaEletronica, "PessoaEmpresa_Codigo"))
        return;
    TEmpresa e;
    // A cancelled search leaves the link as it was.
    if (!GetBusca().Empresa(e, false))
        return;
    ForcarEscolha(*dsCatracaEletronica, {{"PessoaEmpresa_Id", Variant(e.Pessoa_Id)},
                                         {"PessoaEmpresa_Codigo", Variant(e.Codigo)},
                                         {"PessoaEmpresa_Nome", Variant(e.Nome)}});
}

// ---- Terminals

void TFCadSeccionamento::dsPontoVendaBeforePost()
{
    // Called from the dataset's BeforeUpdate, despite the name, and only for inserts and changes.
    // The terminal name is compared within the current section, with the row's own Id given so
    // that saving a terminal under its unchanged name can be recognised.
    if (TerminalDuplicado(*dsMestre->Connection(), Seccionamento_Id(), dsPontoVenda->FieldByName("Terminal").AsString(),
                          dsPontoVenda->FieldByName("Id").AsInteger()))
        RaiseError(QStringLiteral("Registro duplicado."));
}

// Clears what hangs on a terminal before the terminal itself goes. The order matters: the question
// comes before any removal, so a refusal leaves both the terminal and its details untouched.
void TFCadSeccionamento::dsPontoVendaBeforeDelete()
{
    SqlConnection& c = *dsMestre->Connection();
    const int id = dsPontoVenda->FieldByName("Id").AsInteger();
    // Only a terminal with a printer calls for a question. With an empty name the method goes
    // straight on to removing the details.
    const QString impressora = ImpressoraTerminal(c, id);
    if (!impressora.isEmpty()
        && MessageDlgDef(PerguntaExcluirTerminal(impressora), mtConfirmation, {mbYes, mbNo}, mbNo) != mrYes)
        throw EAbort();
    // The details go first and on the master's connection, while the terminal row still exists;
    // the dataset deletes that row after this handler returns.
    ExcluirDetalhesTerminal(c, id);
}

// ---- Card product and billing data

void TFCadSeccionamento::dsSeccionamentoCartaoKycardBeforePost()
{
    // This runs at each post, also when only Ativo was changed, so the token may be either freshly
    // typed or already sealed. A null token is not sealed and is left for the required flag on the
    // field.
    Field& token = dsSeccionamentoCartaoKycard->FieldByName("Token");
    // A token typed now is sealed before it leaves the screen; one already sealed stays as it is.
    if (!token.IsNull())
        dsSeccionamentoCartaoKycard->ForceValue(token, Variant(TokenKycardParaGravar(token.AsString())));
}

void TFCadSeccionamento::edtPessoaResponsavel_IdButtonClick()
{
    TPessoa p;
    // The search is limited to Pessoa.eEmpresa, the same condition applied to an id typed in the
    // edit; changing one without the other would let the two ways disagree. A cancelled search
    // changes nothing.
    if (!GetBusca().Pessoa(p, true, QStringLiteral("Pessoa.eEmpresa"), QStringLiteral("Pessoa jurídica")))
        return;
    // The usual name and the CNPJ are read-only columns from joined tables, so they are set along
    // with the id to show the new company at once. Of the three, only Pessoa_Id is stored in the
    // link.
    ForcarEscolha(*dsSeccionamentoCartaoKycard, {{"Pessoa_Id", Variant(p.Id)},
                                                 {"Pessoa_NomeUsual", Variant(p.NomeUsual)},
                                                 {"Pessoa_CNPJ", Variant(p.CPF_CNPJ)}});
}
