/*
 * Builds and runs the screen that maintains the ticket-sale configurations. The constructor lays
 * out the pages and creates the detail datasets; FormCreate then ties each page to its datasets
 * and calls Preparar, which describes the fields, connects the events and opens the master last.
 * The master opens without rows, and a search replaces its filter with the chosen record.
 * Frequencies, situation history and the menu are delegated to the rule life cycle object, which
 * is set up with this configuration's table names. The master's age-band option decides whether
 * the age-band page is enabled, and this is worked out again as the record or the box changes.
 */
#include "uCadVendaBilhete.h"

#include "Configuracoes.h"
#include "KyDBCtrls.h"
#include "KyDBGrid.h"
#include "KyMessages.h"
#include "KySessionInfo.h"
#include "KywwDBNavigator.h"
#include "uBusca.h"
#include "uCicloRegra.h"
#include "uEvento.h"
#include "uLayoutPagina.h"

namespace cadVendaBilhete {

// Shared by the navigators of the age bands and of the categories, so a button added here appears
// on both pages.
const TSet<TKywwNavButtonStyle> kBotoes = {nbsInsert, nbsDelete, nbsEdit, nbsPost, nbsCancel, nbsRefresh};

} // namespace cadVendaBilhete

// Only builds controls and datasets; no field is described and nothing is opened until FormCreate.
// Each detail dataset is created before its page, because the page takes the matching data source
// as its Source. The pointers filled through Into are used by the later methods, so a row that
// loses its Into leaves its pointer unset.
TFCadVendaBilhete::TFCadVendaBilhete(QWidget* AOwner) : TFBaseAssDBMap(AOwner)
{
    using namespace cadVendaBilhete;
    setObjectName(QStringLiteral("FCadVendaBilhete"));
    setWindowTitle(QStringLiteral("Configurações para venda de passagens"));
    resize(900, 640);
    // Created before the frequency page, the situation page and the menu, which are all built
    // through it. The row passed here supplies the tables and messages that make the general life
    // cycle work for this configuration.
    FCiclo = new TCicloRegra(this, VariacaoVendaBilhete());
    // Shortens the plain check boxes, which need neither a member pointer nor an event. The last
    // argument places a box beside the previous one: chkIncluirSeguro passes true and follows
    // chkIncluirTaxaEmbarque, while chkIncluirPedagio passes false and begins a new row. The
    // age-band box is written out in full because it needs OnChange and Into.
    const auto opcao = [](const char* nome, const char* campo, const char* texto, bool ao_lado) {
        return TKyLayoutRow{.Kind = ckCheckBox, .Name = nome, .Field = campo, .Caption = texto, .Beside = ao_lado};
    };
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Principal",
        .Subtitle = "Cadastro e manutenção das configurações para venda de passagens.",
        .Rows = {
            {.Kind = ckEdit, .Name = "edtId", .Field = "Id", .Caption = "Ident.", .Width = 8, .ReadOnly = true,
             .TabStop = false, .Into = &edtId},
            {.Kind = ckComboEdit, .Name = "edtTipoBilhete_Codigo", .Field = "TipoBilhete_Codigo",
             .Caption = "Tipo de bilhete", .Width = 6, .OnButtonClick = [this](QObject*) { edtTipoBilhete_CodigoButtonClick(); },
             .Beside = true, .CharCase = ecUpperCase, .Into = &edtTipoBilhete_Codigo},
            {.Kind = ckEdit, .Name = "edtTipoBilhete_Descricao", .Field = "TipoBilhete_Descricao", .Beside = true,
             .ReadOnly = true, .TabStop = false},
            {.Kind = ckComboBox, .Name = "cbxDescontoTipo", .Field = "DescontoTipo", .Caption = "Tipo", .Width = 14,
             .Items = {"VALOR", "PORCENTAGEM"}, .Style = csDropDownList, .Into = &cbxDescontoTipo},
            {.Kind = ckEdit, .Name = "edtDescontoValor", .Field = "DescontoValor", .Caption = "Valor", .Width = 12,
             .Beside = true, .Into = &edtDescontoValor},
            {.Kind = ckEdit, .Name = "edtValidarIdadeMinima", .Field = "ValidarIdadeMinima", .Caption = "Idade mínima",
             .Width = 8, .Beside = true, .Into = &edtValidarIdadeMinima},
            {.Kind = ckEdit, .Name = "edtValidarIdadeMaxima", .Field = "ValidarIdadeMaxima", .Caption = "Idade máxima",
             .Width = 8, .Beside = true, .Into = &edtValidarIdadeMaxima},
            {.Kind = ckEdit, .Name = "edtConfirmado", .Field = "Confirmado", .Caption = "Confirmado?", .Width = 8,
             .Beside = true, .ReadOnly = true, .TabStop = false, .Into = &edtConfirmado},
            {.Kind = ckEdit, .Name = "edtSituacao", .Field = "Situacao", .Caption = "Situação", .Width = 12,
             .Beside = true, .ReadOnly = true, .TabStop = false, .Into = &edtSituacao},
            {.Kind = ckGroup, .Name = "grpOutrasOpcoes", .Caption = "  Outras opções  ", .Rows = {
                opcao("chkImprimirBilhete", "ImprimirBilhete", "Imprimir bilhete", false),
                opcao("chkImprimirBilheteMensagem", "ImprimirBilheteMensagem", "Imprimir mensagem na passagem", true),
                opcao("chkPermitirAplicarDesconto", "PermitirAplicarDesconto", "Aplicar sobre descontos existentes",
                      true),
                // The age bands' page follows the box as it is clicked.
                {.Kind = ckCheckBox, .Name = "chkPermitirDescontoFaixaEtaria", .Field = "PermitirDescontoFaixaEtaria",
                 .Caption = "Desconto por faixa etária", .OnChange = [this](QObject*) { HabilitarPaginas(); },
                 .Into = &chkPermitirDescontoFaixaEtaria},
                opcao("chkIncluirTaxaEmbarque", "IncluirTaxaEmbarque", "Incluir taxa de embarque", true),
                opcao("chkIncluirSeguro", "IncluirSeguro", "Incluir seguro", true),
                opcao("chkIncluirPedagio", "IncluirPedagio", "Incluir pedágio", false),
                opcao("chkIncluirOutros", "IncluirOutros", "Incluir outros", true),
                opcao("chkValidarQtdPermitidaPorHorario", "ValidarQtdPermitidaPorHorario",
                      "Validar quantidade permitida no horário", true),
            }},
            {.Kind = ckComboEdit, .Name = "edtUFEmitente_Sigla", .Field = "UFEmitente_Sigla", .Caption = "UF Emitente",
             .Width = 6, .OnButtonClick = [this](QObject*) { edtUFEmitente_SiglaButtonClick(); },
             .CharCase = ecUpperCase, .Into = &edtUFEmitente_Sigla},
            {.Kind = ckEdit, .Name = "edtUFEmitente_Nome", .Field = "UFEmitente_Nome", .Beside = true, .ReadOnly = true,
             .TabStop = false},
            {.Kind = ckComboBox, .Name = "cbxTipoTrecho", .Field = "TipoTrecho", .Caption = "Tipo de trecho",
             .Width = 12, .Beside = true, .Items = {"AMBOS", "FEDERAL", "ESTADUAL"}, .Style = csDropDownList,
             .Into = &cbxTipoTrecho},
            {.Kind = ckEdit, .Name = "edtBilheteMensagem", .Field = "BilheteMensagem", .Caption = "Mensagem da passagem",
             .CharCase = ecUpperCase, .Into = &edtBilheteMensagem},
            {.Kind = ckComboBox, .Name = "cbxMenuVendaTipo", .Field = "MenuVendaTipo",
             .Caption = "Tipo de item de menu para venda", .Width = 30,
             .Items = {"Menu como item individual", "Menu como Ação Promocional"}, .Style = csDropDownList,
             .Into = &cbxMenuVendaTipo},
            {.Kind = ckEdit, .Name = "edtConfPasTempoMaxAtraso", .Field = "ConfPasTempoMaxAtraso",
             .Caption = "Tempo máximo para venda em atraso", .Width = 8, .Beside = true,
             .Into = &edtConfPasTempoMaxAtraso},
            {.Kind = ckEdit, .Name = "edtConfPasTempoMinAntecipado", .Field = "ConfPasTempoMinAntecipado",
             .Caption = "Tempo minimo para venda antecipado", .Width = 8, .Beside = true,
             .Into = &edtConfPasTempoMinAntecipado},
        }});

    // The last argument names the column that holds the master's id, so the list shows the bands
    // of the current configuration. The same column must be present in the field description made
    // in PrepararListas.
    dsVendaBilheteDescontoFaixaEtaria = CriarDetalhe("VendaBilheteDescontoFaixaEtaria",
                                                     dtsVendaBilheteDescontoFaixaEtaria,
                                                     QStringLiteral("VendaBilhete_Id"));
    dsVendaBilheteDescontoFaixaEtaria->setIdField(QStringLiteral("Id"));
    pagVendaBilheteDescontoFaixaEtaria = MontarPagina(this, {.Name = "pagVendaBilheteDescontoFaixaEtaria",
        .Title = "Faixa etária",
        .Subtitle = "Determina o desconto por faixa etária para as configurações da venda de passagens.",
        .Source = dtsVendaBilheteDescontoFaixaEtaria, .Rows = {
            {.Kind = ckNavigator, .Name = "navVendaBilheteDescontoFaixaEtaria", .Buttons = kBotoes},
            {.Kind = ckGrid, .Name = "grdVendaBilheteDescontoFaixaEtaria",
             .Into = &grdVendaBilheteDescontoFaixaEtaria}}});
    // clang-format on
    grdVendaBilheteDescontoFaixaEtaria->setCharCase(ecUpperCase);
    // This configuration has sale-date frequencies and no trip-date ones, so this is its single
    // frequency page. FormCreate later reaches the page and its datasets through
    // FrequenciasVenda().
    FCiclo->CriarPaginaFrequencia(false, "Frequência",
                                  "Determina a frequência para as configurações para venda de passagens.");
    // Tied to the master through VendaBilhete_Id like the age bands, but its rows follow stricter
    // rules: the vehicle type is fixed once stored, and PrepararListas also hands this list to the
    // life cycle.
    dsVendaBilheteCategoria =
        CriarDetalhe("VendaBilheteCategoria", dtsVendaBilheteCategoria, QStringLiteral("VendaBilhete_Id"));
    dsVendaBilheteCategoria->setIdField(QStringLiteral("Id"));
    // clang-format off
    pagVendaBilheteCategoria = MontarPagina(this, {.Name = "pagVendaBilheteCategoria", .Title = "Categorias",
        .Subtitle = "Determina as categorias para as configurações para venda de passagens.",
        .Source = dtsVendaBilheteCategoria, .Rows = {
            {.Kind = ckNavigator, .Name = "navVendaBilheteCategoria", .Buttons = kBotoes},
            {.Kind = ckGrid, .Name = "grdVendaBilheteCategoria", .Into = &grdVendaBilheteCategoria}}});
    // clang-format on
    grdVendaBilheteCategoria->setCharCase(ecUpperCase);
    // The event does not say which column was clicked, so the handler checks the column itself
    // before it opens a search.
    grdVendaBilheteCategoria->OnEditButtonClick = [this](TDBGrid&) { grdVendaBilheteCategoriaEditButtonClick(); };
    FCiclo->CriarPaginaSituacao("Situação", "Situação das configurações para venda de passagens.");
    FCiclo->CriarMenu();
    navMestreLocalizar->OnClick = [this](QObject*) { navMestreLocalizarClick(); };
    // There is no record yet, so no option to read; the page stays closed until HabilitarPaginas
    // finds a configuration with the age-band discount turned on.
    pagVendaBilheteDescontoFaixaEtaria->setPageEnabled(false);
}

// The base class runs first, since the links below are added to what it has set up. Preparar comes
// last because it opens the master, and by then each page must already know its datasets.
void TFCadVendaBilhete::FormCreate()
{
    TFBaseAssDBMap::FormCreate();
    // The master has paPost only: Preparar opens it directly, so its page must not open or close
    // it. The detail pages below also take paOpen and paClose, which leaves the opening of their
    // lists to the page links.
    FPageLinks->Add(pagMestre, {dsMestre}, {paPost});
    FPageLinks->Add(pagVendaBilheteDescontoFaixaEtaria, {dsVendaBilheteDescontoFaixaEtaria}, {paOpen, paClose, paPost});
    // The frequency page carries two datasets, the frequencies and their periods, and both are
    // linked to it so that they open, close and post together.
    TCicloRegra::TFrequencias* f = FCiclo->FrequenciasVenda();
    FPageLinks->Add(f->Pagina, {f->DS, f->DSVigencia}, {paOpen, paClose, paPost});
    FPageLinks->Add(pagVendaBilheteCategoria, {dsVendaBilheteCategoria}, {paOpen, paClose, paPost});
    // There is no paPost here because the history is only shown on this page; its rows are not
    // typed by the user.
    FPageLinks->Add(FCiclo->pagSituacao, {FCiclo->dsSituacao}, {paOpen, paClose});
    Preparar();
}

// Replaces the base check instead of adding to it: whether the configuration may still be altered
// is decided by the life cycle alone.
void TFCadVendaBilhete::VerificarAlterar()
{
    FCiclo->VerificarAlterar();
}

// The order matters: the field descriptions come first, then the event handlers, then the life
// cycle and the detail lists, and the master is opened at the end. Opened earlier, it would run
// without its fields or miss the handlers on its first events.
void TFCadVendaBilhete::Preparar()
{
    TFBaseAssDBMap::Preparar();
    TEvento& evento = GetEvento();
    // Given to the columns that are stored in VendaBilhete itself. Fields that come from a joined
    // table, such as TipoBilhete_Codigo or UFEmitente_Sigla, go without it, because what is saved
    // for them is the hidden id.
    const TKyMetaFieldFlags editado = ffInsert | ffModify | ffHistory;
    // The field description receives a bare pointer to these bytes, so they must outlive this
    // call; a local variable would leave it dangling. The text is worked out for the first form
    // and reused by later ones, which is right because they all use the same life cycle row.
    static const QByteArray situacao = FCiclo->OrigemSituacao();
    // Describes a required integer with a starting value. Most uses are boxes holding 0 or 1, but
    // the minimum and maximum ages go through it too, so it must not be narrowed to those two
    // values.
    const auto opcao = [editado](const char* nome, const char* origem, const char* rotulo, int padrao) {
        return TKyMetaFieldDef{.FieldName = nome,
                               .Origin = origem,
                               .DataType = ftInteger,
                               .DisplayLabel = rotulo,
                               .DefaultValue = padrao,
                               .Flags = editado | ffRequired};
    };
    // For times stored as a whole number of minutes: the TEvento pair converts between the number
    // and the text that the user sees and types. The bound functions keep a pointer to the object
    // returned by GetEvento(), which therefore has to live as long as the dataset.
    const auto minutos = [&evento, editado](const char* nome, const char* origem, const char* rotulo) {
        return TKyMetaFieldDef{.FieldName = nome,
                               .Origin = origem,
                               .DataType = ftInteger,
                               .DisplayLabel = rotulo,
                               .DefaultValue = 0,
                               .Flags = editado | ffRequired,
                               .OnGetText = std::bind_front(&TEvento::MinutoGetText, &evento),
                               .OnSetText = std::bind_front(&TEvento::MinutoSetText, &evento)};
    };
    // Id is the key and is not null in a stored row, so the filter below opens the dataset with
    // its fields but without rows. The ticket type is mandatory and uses an inner join; the
    // issuing state is optional, and its LEFT JOIN keeps configurations that have none.
    // DescontoTipo is shown in capitals so that the default "Valor" matches the combo item
    // "VALOR".
    dsMestre->setIdField(QStringLiteral("Id"));
    // clang-format off
    dsMestre->Metadata().Describe({.TableName = "VendaBilhete",
                                   .Joins = "JOIN TipoBilhete ON TipoBilhete.Id = VendaBilhete.TipoBilhete_Id"
                                            " LEFT JOIN UF ON UF.Id = VendaBilhete.UFEmitente_Id",
                                   .Filter = "VendaBilhete.Id IS NULL", .Order = "VendaBilhete.Id"}, {
        {.FieldName = "Id", .Origin = "VendaBilhete.Id", .DataType = ftInteger, .DisplayLabel = "Ident.",
         .DisplayWidth = 6, .Flags = ffKey | ffReadOnly},
        {.FieldName = "TipoBilhete_Id", .Origin = "VendaBilhete.TipoBilhete_Id", .DataType = ftInteger,
         .DisplayLabel = "Tipo de bilhete", .Flags = editado | ffHide},
        {.FieldName = "TipoBilhete_Codigo", .Origin = "TipoBilhete.Codigo", .DataType = ftString, .Size = 5,
         .DisplayLabel = "Tipo de bilhete", .Flags = ffRequired,
         .OnSetText = [this, &evento](Field&, const QString& t) {
             // Handles a code typed by hand: the text is trimmed and passed on with the names of
             // the id, code and description fields, so that all three can be kept in step. Only
             // the id is a column of VendaBilhete.
             evento.TipoBilheteSetText(*dsMestre, QStringLiteral("TipoBilhete_Id"), QStringLiteral("TipoBilhete_Codigo"),
                                       QStringLiteral("TipoBilhete_Descricao"), t.trimmed());
         }},
        {.FieldName = "TipoBilhete_Descricao", .Origin = "TipoBilhete.Descricao", .DataType = ftString, .Size = 100,
         .DisplayLabel = "Descrição", .Flags = ffReadOnly},
        {.FieldName = "DescontoTipo", .Origin = "VendaBilhete.DescontoTipo", .DataType = ftString, .Size = 20,
         .DisplayLabel = "Tipo", .DefaultValue = "Valor", .Flags = editado | ffRequired,
         .OnGetText = [](Field& f, QString& t, bool) { t = f.AsString().toUpper(); }},
        {.FieldName = "DescontoValor", .Origin = "VendaBilhete.DescontoValor", .DataType = ftCurrency,
         .DisplayFormat = "#,##0.00", .DisplayLabel = "Valor", .DefaultValue = 0, .Flags = editado | ffRequired},
        opcao("ImprimirBilhete", "VendaBilhete.ImprimirBilhete", "Imprimir bilhete", 1),
        opcao("ImprimirBilheteMensagem", "VendaBilhete.ImprimirBilheteMensagem", "Imprimir mensagem na passagem", 0),
        {.FieldName = "BilheteMensagem", .Origin = "VendaBilhete.BilheteMensagem", .DataType = ftString, .Size = 100,
         .DisplayLabel = "Mensagem da passagem", .Flags = editado},
        opcao("PermitirAplicarDesconto", "VendaBilhete.PermitirAplicarDesconto", "Aplicar sobre descontos existentes",
              0),
        opcao("PermitirDescontoFaixaEtaria", "VendaBilhete.PermitirDescontoFaixaEtaria", "Desconto por faixa etária",
              0),
        opcao("IncluirTaxaEmbarque", "VendaBilhete.IncluirTaxaEmbarque", "Incluir taxa de embarque", 0),
        opcao("IncluirSeguro", "VendaBilhete.IncluirSeguro", "Incluir seguro", 0),
        opcao("IncluirPedagio", "VendaBilhete.IncluirPedagio", "Incluir pedágio", 0),
        opcao("IncluirOutros", "VendaBilhete.IncluirOutros", "Incluir outros", 0),
        opcao("ValidarIdadeMinima", "VendaBilhete.ValidarIdadeMinima", "Idade mínima", 0),
        opcao("ValidarIdadeMaxima", "VendaBilhete.ValidarIdadeMaxima", "Idade máxima", 0),
        {.FieldName = "UFEmitente_Id", .Origin = "VendaBilhete.UFEmitente_Id", .DataType = ftInteger,
         .DisplayLabel = "UF Emitente", .Flags = editado | ffHide},
        {.FieldName = "UFEmitente_Sigla", .Origin = "UF.Sigla", .DataType = ftString, .Size = 2,
         .DisplayLabel = "UF Emitente", .Flags = 0,
         .OnSetText = [this, &evento](Field&, const QString& t) {
             // Works like the ticket type's code, with its own message for a state that is not
             // found. Neither the state's id nor its abbreviation is required, so a configuration
             // can be saved without one.
             evento.UFSetText(*dsMestre, QStringLiteral("UFEmitente_Id"), QStringLiteral("UFEmitente_Sigla"),
                              QStringLiteral("UFEmitente_Nome"), QString(), t.trimmed(), QString(),
                              QStringLiteral("Unidade federativa não cadastrada ou indisponível: %s"));
         }},
        {.FieldName = "UFEmitente_Nome", .Origin = "UF.Nome", .DataType = ftString, .Size = 50,
         .DisplayLabel = "Nome da UF", .Flags = ffReadOnly},
        {.FieldName = "TipoTrecho", .Origin = "VendaBilhete.TipoTrecho", .DataType = ftString, .Size = 20,
         .DisplayLabel = "Tipo de trecho", .Flags = editado | ffRequired},
        {.FieldName = "MenuVendaTipo", .Origin = "VendaBilhete.MenuVendaTipo", .DataType = ftString, .Size = 40,
         .DisplayLabel = "Tipo de item de menu para venda", .DefaultValue = "Menu como item individual",
         .Flags = editado | ffRequired},
        minutos("ConfPasTempoMaxAtraso", "VendaBilhete.ConfPasTempoMaxAtraso", "Tempo máximo para venda em atraso"),
        minutos("ConfPasTempoMinAntecipado", "VendaBilhete.ConfPasTempoMinAntecipado",
                "Tempo minimo para venda antecipado"),
        opcao("ValidarQtdPermitidaPorHorario", "VendaBilhete.ValidarQtdPermitidaPorHorario",
              "Validar quantidade permitida no horário", 1),
        {.FieldName = "Confirmado", .Origin = "VendaBilhete.Confirmado", .DataType = ftInteger,
         .DisplayLabel = "Confirmado?", .Flags = ffReadOnly,
         .OnGetText = std::bind_front(&TEvento::BooleanGetText, &evento)},
        {.FieldName = "Situacao", .Origin = situacao.constData(), .DataType = ftString, .Size = 20,
         .DisplayLabel = "Situação", .Flags = ffReadOnly},
    });
    // clang-format on
    FEventos.Ligar(dsMestre->BeforePost, [this](DataSet&) { VerificarSalvarMestre(); });
    // Moving to another record, starting a new one and saving can each change the age-band option
    // or the presence of a record, so the pages are worked out again each time. A click on the box
    // itself is covered by its OnChange in the constructor.
    FEventos.Ligar(dsMestre->AfterScroll, [this](DataSet&) { HabilitarPaginas(); });
    FEventos.Ligar(dsMestre->AfterInsert, [this](DataSet&) { HabilitarPaginas(); });
    FEventos.Ligar(dsMestre->AfterPost, [this](DataSet&) { HabilitarPaginas(); });
    // Runs before PrepararListas, which hands the category list to this object.
    FCiclo->Preparar();
    PrepararListas();
    // Kept as the last step, once the fields, handlers and lists are ready.
    dsMestre->Open();
}

// Describes the two detail lists and connects the rules of the categories. In both,
// VendaBilhete_Id is written on insert and cannot be modified, so a row does not move to another
// configuration. In the age bands, Usuario_Id takes its default from the session and is also
// insert-only, so it keeps the user who created the row even when someone else edits it.
void TFCadVendaBilhete::PrepararListas()
{
    TEvento& evento = GetEvento();
    // clang-format off
    dsVendaBilheteDescontoFaixaEtaria->Metadata().Describe(
        {.TableName = "VendaBilheteDescontoFaixaEtaria", .Order = "VendaBilheteDescontoFaixaEtaria.Id"}, {
        {.FieldName = "Id", .Origin = "VendaBilheteDescontoFaixaEtaria.Id", .DataType = ftInteger,
         .DisplayLabel = "Ident.", .DisplayWidth = 10, .Flags = ffKey | ffReadOnly},
        {.FieldName = "VendaBilhete_Id", .Origin = "VendaBilheteDescontoFaixaEtaria.VendaBilhete_Id",
         .DataType = ftInteger, .Flags = ffInsert | ffReadOnly | ffHide | ffHistory},
        {.FieldName = "IdadeInicial", .Origin = "VendaBilheteDescontoFaixaEtaria.IdadeInicial", .DataType = ftInteger,
         .DisplayLabel = "Idade inicial", .DisplayWidth = 15, .Flags = ffInsert | ffModify | ffHistory | ffRequired},
        {.FieldName = "IdadeFinal", .Origin = "VendaBilheteDescontoFaixaEtaria.IdadeFinal", .DataType = ftInteger,
         .DisplayLabel = "Idade final", .DisplayWidth = 15, .Flags = ffInsert | ffModify | ffHistory | ffRequired},
        {.FieldName = "Percentagem", .Origin = "VendaBilheteDescontoFaixaEtaria.Percentagem", .DataType = ftCurrency,
         .DisplayFormat = "#,##0.00%", .DisplayLabel = "Percentual", .DisplayWidth = 15,
         .Flags = ffInsert | ffModify | ffHistory | ffRequired},
        {.FieldName = "Usuario_Id", .Origin = "VendaBilheteDescontoFaixaEtaria.Usuario_Id", .DataType = ftInteger,
         .DefaultValue = "{KySession.Usuario_Id}", .Flags = ffInsert | ffHide | ffRequired | ffHistory},
    });
    // The vehicle type is written when the row is stored and kept: its code is typed only on a new row.
    dsVendaBilheteCategoria->Metadata().Describe(
        {.TableName = "VendaBilheteCategoria",
         .Joins = "JOIN TipoVeiculo ON TipoVeiculo.Id = VendaBilheteCategoria.TipoVeiculo_Id",
         .Order = "VendaBilheteCategoria.Id"}, {
        {.FieldName = "Id", .Origin = "VendaBilheteCategoria.Id", .DataType = ftInteger,
         .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "VendaBilhete_Id", .Origin = "VendaBilheteCategoria.VendaBilhete_Id", .DataType = ftInteger,
         .Flags = ffInsert | ffReadOnly | ffHide | ffHistory},
        {.FieldName = "TipoVeiculo_Id", .Origin = "VendaBilheteCategoria.TipoVeiculo_Id", .DataType = ftInteger,
         .DisplayLabel = "Código", .Flags = ffInsert | ffHide | ffHistory},
        {.FieldName = "TipoVeiculo_Codigo", .Origin = "TipoVeiculo.CategoriaZVD", .DataType = ftString, .Size = 12,
         .DisplayLabel = "Código", .DisplayWidth = 12, .Flags = 0,
         .OnSetText = [this, &evento](Field&, const QString& t) {
             // The argument order differs from the ticket type's lookup: here the description
             // field comes before the code field. Since all of them are strings, the compiler
             // would not notice a swap.
             evento.TipoVeiculoSetText(*dsVendaBilheteCategoria, QStringLiteral("TipoVeiculo_Id"),
                                       QStringLiteral("TipoVeiculo_Descricao"), QStringLiteral("TipoVeiculo_Codigo"),
                                       t.trimmed());
         }},
        {.FieldName = "TipoVeiculo_Descricao", .Origin = "TipoVeiculo.Descricao_Reduzida", .DataType = ftString,
         .Size = 100, .DisplayLabel = "Descrição", .DisplayWidth = 45, .Flags = ffReadOnly},
    });
    // clang-format on
    FEventos.Ligar(dsVendaBilheteCategoria->AfterOpen, [this](DataSet&) {
        // The column is addressed by its field name, so the button is set once the dataset is
        // open, and again at each later opening.
        grdVendaBilheteCategoria->SetButtonStyle(QStringLiteral("TipoVeiculo_Codigo"), cbsEllipsis);
    });
    // Read-only is recomputed from the dataset's state instead of being switched on and off: in
    // dsInsert the code can be typed, and in any other state, browsing or editing a stored row, it
    // is locked.
    const auto travarCodigo = [this](DataSet&) {
        dsVendaBilheteCategoria->FieldByName(QStringLiteral("TipoVeiculo_Codigo"))
            .setReadOnly(dsVendaBilheteCategoria->State() != TDataSetState::dsInsert);
    };
    // These are the moments when a row can enter or leave the insert state. AfterInsert unlocks
    // the code, AfterPost and AfterCancel lock it again, and opening or scrolling sets it for the
    // row reached. The list holds addresses because the handler must be attached to the dataset's
    // own events, not to copies. Inside the loop, evento hides the TEvento reference of the same
    // name.
    for (auto* evento : {&dsVendaBilheteCategoria->AfterOpen, &dsVendaBilheteCategoria->AfterScroll,
                         &dsVendaBilheteCategoria->AfterInsert, &dsVendaBilheteCategoria->AfterPost,
                         &dsVendaBilheteCategoria->AfterCancel})
        FEventos.Ligar(*evento, travarCodigo);
    // Stops a new category that has no vehicle type before it reaches the database.
    FEventos.Ligar(dsVendaBilheteCategoria->BeforePost, [this](DataSet&) {
        TKyZDataSet& ds = *dsVendaBilheteCategoria;
        // The test looks at the id, since that is the value stored, but the error is attached to
        // the code, because the id is hidden and the user could not be taken to it. Stored rows
        // skip the test, as their vehicle type is not modified.
        if (ds.State() == TDataSetState::dsInsert && ds.FieldByName(QStringLiteral("TipoVeiculo_Id")).IsNull())
            RaiseFieldErrorFmt(&ds.FieldByName(QStringLiteral("TipoVeiculo_Codigo")),
                               QStringLiteral("O campo '%s' não pode ficar em branco."),
                               {Variant(QStringLiteral("Código"))});
    });
    // The categories are frozen with the configuration; the age bands are not.
    FCiclo->LigarLista(dsVendaBilheteCategoria);
}

// Runs from the master's BeforePost, so raising here stops the save. Both delay fields accept 0,
// which is their default, and refuse negative minutes: 0 passes and -1 raises.
void TFCadVendaBilhete::VerificarSalvarMestre()
{
    for (const char* campo : {"ConfPasTempoMaxAtraso", "ConfPasTempoMinAntecipado"}) {
        // Taken by reference because the error is attached to this very field; its label goes into
        // the message, so the user reads "Tempo máximo para venda em atraso" and not the column
        // name. The first field that fails ends the loop.
        Field& f = dsMestre->FieldByName(QLatin1String(campo));
        if (f.AsInteger() < 0)
            RaiseFieldErrorFmt(&f, QStringLiteral("Valor inválido no campo '%s'"), {Variant(f.DisplayLabel())});
    }
}

// Runs the general rule of the base class first and then sets the age-band page, so that the
// result below is the one that stands for this page.
void TFCadVendaBilhete::HabilitarPaginas()
{
    TFBaseAssDBMap::HabilitarPaginas();
    // A new record counts even when the dataset has no stored rows, so the option can already take
    // effect during an insert. Active() is tested first, so the other questions are put only to an
    // open dataset.
    const bool registro = dsMestre->Active() && (!dsMestre->IsEmpty() || dsMestre->State() == TDataSetState::dsInsert);
    // The field is read only when there is a record, thanks to the order of the &&. With no record
    // the page is disabled; with a record it is enabled for the value 1 and disabled for 0.
    pagVendaBilheteDescontoFaixaEtaria->setPageEnabled(
        registro && dsMestre->FieldByName(QStringLiteral("PermitirDescontoFaixaEtaria")).AsInteger() == 1);
}

// Brings one chosen configuration to the screen by replacing the master's filter, including the
// initial one that matches nothing.
void TFCadVendaBilhete::navMestreLocalizarClick()
{
    TVendaBilhete v;
    // Leaving the search without a choice keeps the current filter and record. Choosing id 42
    // gives the filter "VendaBilhete.Id = 42"; the id is a number, so it needs no quoting.
    if (GetBusca().VendaBilhete(v, QString()))
        Filtrar(dsMestre, QStringLiteral("VendaBilhete.Id = ") + QString::number(v.Id));
}

// Fills the ticket type from the search window, as an alternative to typing its code. Without a
// choice it returns before EnsureEditing, so the record is not put into edit mode for nothing.
void TFCadVendaBilhete::edtTipoBilhete_CodigoButtonClick()
{
    TTipoBilhete t;
    if (!GetBusca().TipoBilhete(t))
        return;
    // The dataset must be in edit or insert mode before the values are set. The id is what gets
    // saved; the code and description are set with it so that the screen shows the same ticket
    // type. ForceValue is used because the description is a read-only field.
    dsMestre->EnsureEditing();
    dsMestre->ForceValue(QStringLiteral("TipoBilhete_Id"), Variant(t.Id));
    dsMestre->ForceValue(QStringLiteral("TipoBilhete_Codigo"), Variant(t.Codigo));
    dsMestre->ForceValue(QStringLiteral("TipoBilhete_Descricao"), Variant(t.Descricao));
}

// Follows the same steps as the ticket type's button for the issuing state, and leaves the record
// untouched when nothing is chosen.
void TFCadVendaBilhete::edtUFEmitente_SiglaButtonClick()
{
    TUF uf;
    if (!GetBusca().UF(uf))
        return;
    dsMestre->EnsureEditing();
    // The three values must change together: a new id with the old abbreviation or name would show
    // one state and save another.
    dsMestre->ForceValue(QStringLiteral("UFEmitente_Id"), Variant(uf.Id));
    dsMestre->ForceValue(QStringLiteral("UFEmitente_Sigla"), Variant(uf.Sigla));
    dsMestre->ForceValue(QStringLiteral("UFEmitente_Nome"), Variant(uf.Nome));
}

// Offers the vehicle type search for the code column of the categories and puts the choice into a
// new row.
void TFCadVendaBilhete::grdVendaBilheteCategoriaEditButtonClick()
{
    TTipoVeiculo t;
    TKyZDataSet& ds = *dsVendaBilheteCategoria;
    // The column is tested first, so a click in any other column returns without opening the
    // search window.
    if (!BuscaNaColuna(*grdVendaBilheteCategoria, "TipoVeiculo_Codigo") || !GetBusca().TipoVeiculo(t, false))
        return;
    // A stored category keeps its vehicle type, so a choice made on such a row is dropped. A row
    // being inserted goes on, and so does an empty list, which has no stored row to protect.
    if (ds.State() != TDataSetState::dsInsert && !ds.IsEmpty())
        return;
    // The code comes from CategoriaZVD, the same column that the TipoVeiculo_Codigo field reads,
    // so the row shows the same code before and after it is saved.
    PreencherDaBusca(ds, {{"TipoVeiculo_Id", Variant(t.Id)},
                          {"TipoVeiculo_Codigo", Variant(t.CategoriaZVD)},
                          {"TipoVeiculo_Descricao", Variant(t.Descricao)}});
}

// Entry point for the rest of the program; the returned pointer lets the caller go on working with
// the form, for example to filter it.
TFCadVendaBilhete* ExibirCadVendaBilhete()
{
    return ShowForm<TFCadVendaBilhete>(nullptr);
}
