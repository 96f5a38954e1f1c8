/*
 * Lets a user register, edit, confirm and cancel discount coupons in a wizard form. The
 * constructor lays out the pages and the menu from the user's rights, FormCreate ties pages to
 * datasets, and Preparar then describes the columns, hooks the dataset events and opens the
 * master. Typed text passes through the field handlers, VerificarSalvarMestre judges the whole
 * record before a save, and the GravarMestre hook repeats the usage test inside the write.
 * FDireitos and FLimite are computed once per form and shared by the layout and the checks. FCiclo
 * owns the confirmed or pending state, while HabilitarPaginas and AplicarLayoutEmissor bring pages
 * and controls into line with the current record.
 */
#include "uCadCupomDesconto.h"

#include "DataModule.h"
#include "KyDBClient.h"
#include "KyDBCtrls.h"
#include "KyDBGrid.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyStdCtrls.h"
#include "KywwDBNavigator.h"
#include "SqlConnection.h"
#include "uBusca.h"
#include "uCicloRegra.h"
#include "uEvento.h"
#include "uGeradorCupomDesconto.h"
#include "uLayoutPagina.h"
#include "uParametro.h"
#include "uformCancelamentoDlg.h"

#include <QAction>
#include <QMenu>
#include <QTabWidget>

namespace cadCupom {

// The '%s' receives the field's display label, so a bad percentage is reported against 'Desconto (
// % )'.
const QString SValorInvalido = QStringLiteral("Valor inválido no campo '%s'");
// The position in this list is the stored code minus one: "Percentagem" is saved as 1 and "Valor"
// as 2. Reordering the texts would change the meaning of coupons already saved.
const QStringList STiposDesconto = {QStringLiteral("Percentagem"), QStringLiteral("Valor")};
const QStringList SGeneros = {QStringLiteral("Nenhum"), QStringLiteral("Masculino"), QStringLiteral("Feminino")};

// A right is expressed as the enabled state of an action on the data module. A name with no
// matching action counts as denied, so a misspelled name removes the right instead of failing.
bool Permitido(const char* acao)
{
    QAction* a = DM->ActionList.Action(QLatin1String(acao));
    return a && a->isEnabled();
}

} // namespace cadCupom

// Takes a snapshot of the coupon rights at the moment of the call. An action enabled or disabled
// later does not alter a structure already returned.
TDireitosCupom DireitosCupomAtuais()
{
    using cadCupom::Permitido;
    return {.Agencia = Permitido("actPermitirEmitirCupomDescontoAgencia"),
            .Internet = Permitido("actPermitirEmitirCupomDescontoInternet"),
            .Aplicativo = Permitido("actPermitirEmitirCupomDescontoAplicativo"),
            .InternetAplicativo = Permitido("actPermitirEmitirCupomDescontoInternetAplicativo"),
            .Ambos = Permitido("actPermitirEmitirCupomDescontoAgenciaInternetAplicativo"),
            .AcimaLimite = Permitido("actPermitirEmitirLimiteAutorizado"),
            .Coordenador = Permitido("actPermitirEmitirAutorizadoCoordenador"),
            .Supervisor = Permitido("actPermitirEmitirAutorizadoSupervisor"),
            .Total = Permitido("actPermiteCupomDescontoTotal")};
}

// The rights are read before the issuer list is filled from them, and FCiclo and the list pages
// exist before FormCreate links them to their datasets. The layout's Into entries fill the control
// pointers that the other methods use, so nothing may touch those controls before MontarPagina has
// run.
TFormCadCupomDesconto::TFormCadCupomDesconto(QWidget* AOwner) : TFBaseAssDBMap(AOwner)
{
    setObjectName(QStringLiteral("FormCadCupomDesconto"));
    setWindowTitle(QStringLiteral("Cupom de desconto"));
    resize(900, 620);
    // Kept for the life of the form: the issuer list, the default issuer, the percentage limit and
    // the total discount option all derive from this one reading.
    FDireitos = DireitosCupomAtuais();
    FCiclo = new TCicloRegra(this, VariacaoCupom());
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Cupom",
        .Subtitle = "Informe os dados para criar um cupom de desconto.",
        .Rows = {
            {.Kind = ckLabel, .Name = "lblDescontoMaximo", .Caption = "Desconto máximo permitido: ",
             .Into = &lblDescontoMaximo},
            {.Kind = ckEdit, .Name = "edtId", .Field = "Id", .Caption = "Ident.", .Width = 8, .ReadOnly = true,
             .TabStop = false, .Into = &edtId},
            {.Kind = ckEdit, .Name = "edtDataHoraRegistro", .Field = "DataHoraRegistro",
             .Caption = "Data e hora de registro", .Width = 18, .Beside = true, .ReadOnly = true, .TabStop = false},
            {.Kind = ckEdit, .Name = "edtSeccionamento_Codigo", .Field = "Seccionamento_Codigo", .Caption = "Agência",
             .Width = 6, .Beside = true, .ReadOnly = true, .TabStop = false},
            {.Kind = ckEdit, .Name = "edtSeccionamento_Nome", .Field = "Seccionamento_Nome", .Beside = true,
             .ReadOnly = true, .TabStop = false},
            {.Kind = ckEdit, .Name = "edtUsuario_Id", .Field = "Usuario_Id", .Caption = "Usuário", .Width = 6,
             .Beside = true, .ReadOnly = true, .TabStop = false},
            {.Kind = ckEdit, .Name = "edtUsuario_Nome", .Field = "Usuario_Nome", .Beside = true, .ReadOnly = true,
             .TabStop = false},
            {.Kind = ckComboBox, .Name = "cbxEmissor", .Field = "Emissor", .Caption = "Emissor", .Width = 22,
             .Style = csDropDownList, .OnChange = [this](QObject*) { AplicarLayoutEmissor(); }, .Into = &cbxEmissor},
            {.Kind = ckComboBox, .Name = "cbxTipoDesconto", .Field = "TipoDesconto", .Caption = "Tipo de aplicação",
             .Width = 14, .Beside = true, .Items = {"Percentagem", "Valor"}, .Style = csDropDownList,
             .OnChange = [this](QObject*) { AplicarLayoutEmissor(); }, .Into = &cbxTipoDesconto},
            {.Kind = ckEdit, .Name = "edtPercentagem", .Field = "Percentagem", .Caption = "Desconto ( % )", .Width = 10,
             .Beside = true, .MaxLength = 6, .Into = &edtPercentagem},
            {.Kind = ckEdit, .Name = "edtDescontoMaximoPermitido", .Field = "DescontoMaximoPermitido",
             .Caption = "Desconto máximo ( R$ )", .Width = 10, .Beside = true, .MaxLength = 6,
             .Into = &edtDescontoMaximoPermitido},
            {.Kind = ckEdit, .Name = "edtCupom", .Field = "Cupom", .Caption = "Cupom", .Width = 22,
             .CharCase = ecUpperCase, .MaxLength = 20, .Into = &edtCupom},
            {.Kind = ckEdit, .Name = "edtConfirmado", .Field = "Confirmado", .Caption = "Confirmado?", .Width = 6,
             .Beside = true, .ReadOnly = true, .TabStop = false, .Into = &edtConfirmado},
            {.Kind = ckComboEdit, .Name = "edtPessoa_Id", .Field = "Pessoa_Id", .Caption = "Pessoa", .Width = 10,
             .OnButtonClick = [this](QObject*) { edtPessoa_IdButtonClick(); }, .Into = &edtPessoa_Id},
            {.Kind = ckEdit, .Name = "edtPessoa_Nome", .Field = "Pessoa_Nome", .Caption = "Nome da pessoa",
             .Beside = true, .ReadOnly = true, .TabStop = false},
            {.Kind = ckEdit, .Name = "edtObservacao", .Field = "Observacao", .Caption = "Observação"},
            {.Kind = ckTabs, .Name = "pgcOpcoes", .Rows = {
                {.Kind = ckTab, .Name = "tabVigencias", .Caption = "Vigências", .Rows = {
                    {.Kind = ckGroup, .Name = "grpVigenciaVenda", .Caption = "Vigência de venda", .Rows = {
                        {.Kind = ckEdit, .Name = "edtDataVigenciaInicial", .Field = "DataVigenciaInicial",
                         .Caption = "Data inicial", .Width = 11, .Into = &edtDataVigenciaInicial},
                        {.Kind = ckEdit, .Name = "edtDataVigenciaFinal", .Field = "DataVigenciaFinal",
                         .Caption = "Data final", .Width = 11, .Beside = true},
                    }},
                    {.Kind = ckGroup, .Name = "grpVigenciaViagem", .Caption = "Vigência de viagem (Opcional)",
                     .Beside = true, .Rows = {
                        {.Kind = ckEdit, .Name = "edtDataViagemInicial", .Field = "DataViagemInicial",
                         .Caption = "Data inicial", .Width = 11, .Into = &edtDataViagemInicial},
                        {.Kind = ckEdit, .Name = "edtDataViagemFinal", .Field = "DataViagemFinal",
                         .Caption = "Data final", .Width = 11, .Beside = true, .Into = &edtDataViagemFinal},
                    }},
                    {.Kind = ckGroup, .Name = "grpVigenciaHorario",
                     .Caption = "Vigência de venda por horário (Opcional)", .Beside = true, .Rows = {
                        {.Kind = ckEdit, .Name = "edtHoraVigenciaInicial", .Field = "HoraVigenciaInicial",
                         .Caption = "Horário inicial", .Width = 8},
                        {.Kind = ckEdit, .Name = "edtHoraVigenciaFinal", .Field = "HoraVigenciaFinal",
                         .Caption = "Horário final", .Width = 8, .Beside = true},
                    }},
                }},
                {.Kind = ckTab, .Name = "tabOpcoesExtras", .Caption = "Opções extras", .Rows = {
                    {.Kind = ckCheckBox, .Name = "chkSomentePrimeiraCompra", .Field = "SomentePrimeiraCompra",
                     .Caption = "Aplicar o cupom para a primeira compra do cliente (novo)?",
                     .OnChange = [this](QObject*) { AplicarLayoutEmissor(); }, .Into = &chkSomentePrimeiraCompra},
                    {.Kind = ckCheckBox, .Name = "chkSomenteUnicaCompra", .Field = "SomenteUnicaCompra",
                     .Caption = "Aplicar o cupom para uma única compra do cliente?",
                     .OnChange = [this](QObject*) { AplicarLayoutEmissor(); }, .Into = &chkSomenteUnicaCompra},
                    {.Kind = ckCheckBox, .Name = "chkSomenteCompraCasada", .Field = "SomenteCompraCasada",
                     .Caption = "Aplicar o cupom para compra com volta (compra casada)?"},
                    {.Kind = ckCheckBox, .Name = "chkAplicarSobreDescontos", .Field = "AplicarSobreDescontos",
                     .Caption = "Aplicar o cupom em trecho com valor promocional?"},
                    {.Kind = ckCheckBox, .Name = "chkDescontoTotal", .Field = "DescontoTotal",
                     .Caption = "Aplicar o cupom no valor total da compra?", .Into = &chkDescontoTotal},
                    {.Kind = ckCheckBox, .Name = "chkVendaEmAberto", .Field = "VendaEmAberto",
                     .Caption = "Aplicar o cupom para vendas em aberto?"},
                    {.Kind = ckComboBox, .Name = "cbxGeneroCupom", .Field = "GeneroCupom",
                     .Caption = "Aplicar cupom por gênero", .Width = 14, .Items = {"Nenhum", "Masculino", "Feminino"},
                     .Style = csDropDownList, .OnChange = [this](QObject*) { cbxGeneroCupomChange(); },
                     .Into = &cbxGeneroCupom},
                    {.Kind = ckCheckBox, .Name = "chkQuantidadeMaximaLimite", .Field = "QuantidadeMaximaLimite",
                     .Caption = "Aplicar limite quantidade?", .Beside = true,
                     .OnChange = [this](QObject*) { AplicarLayoutEmissor(); }, .Into = &chkQuantidadeMaximaLimite},
                    {.Kind = ckEdit, .Name = "edtQuantidadeMaxima", .Field = "QuantidadeMaxima",
                     .Caption = "Quantidade total", .Width = 8, .Beside = true, .Into = &edtQuantidadeMaxima},
                }},
                {.Kind = ckTab, .Name = "tabOpcoesVendaOnline", .Caption = "Opções venda online", .Rows = {
                    {.Kind = ckEdit, .Name = "edtValorMinimoCompra", .Field = "ValorMinimoCompra",
                     .Caption = "Válido para compras acima de ?", .Width = 10, .Into = &edtValorMinimoCompra},
                    {.Kind = ckEdit, .Name = "edtQuantidadeMaximaCompras", .Field = "QuantidadeMaximaCompras",
                     .Caption = "Válido para as ? primeiras compras", .Width = 10, .Beside = true,
                     .Into = &edtQuantidadeMaximaCompras},
                    {.Kind = ckEdit, .Name = "edtQtdDiasEntreIdaeVolta", .Field = "QtdDiasEntreIdaeVolta",
                     .Caption = "Válido para compras com ida e volta em ? dias", .Width = 10},
                    {.Kind = ckEdit, .Name = "edtQtdPoltronaNaViagem", .Field = "QtdPoltronaNaViagem",
                     .Caption = "Válido para compras com ? poltronas na mesma viagem", .Width = 10, .Beside = true},
                }},
            }, .Into = &tabOpcoes},
        }});
    // clang-format on
    lblDescontoMaximo->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    // The layout declares this combo without items because the choices depend on the user's
    // rights, unlike the fixed texts of the discount type.
    cbxEmissor->setItems(EmissoresPermitidosCupom(FDireitos));
    navMestreLocalizar->OnClick = [this](QObject*) { navMestreLocalizarClick(); };
    // Coupons are reached one at a time, through "Localizar".
    for (QAction* a : {mniMostrarTodosRegistros, mniFiltroPersonalizado, mniFiltroSQL})
        a->setVisible(false);

    CriarPaginasListas();
    FCiclo->CriarPaginaSituacao("Situação", "Situação do cupom de desconto.");
    // Separators and commands are added in display order: the generator first, then the confirm
    // and pending pair, then the cancellation.
    popMestre->insertSeparator(mniSepAjuda);
    popGeradordecupons =
        AdicionarComandoMenu("popGeradordecupons", "&Gerador de cupons", [this] { popGeradordecuponsClick(); });
    popMestre->insertSeparator(mniSepAjuda);
    mnuConfirmar = AdicionarComandoMenu(
        "mnuConfirmar", "Confirmar", [this] { mnuConfirmarClick(); }, QKeySequence(Qt::Key_F9));
    mnuVoltarPendente =
        AdicionarComandoMenu("mnuVoltarPendente", "Voltar pendente", [this] { mnuVoltarPendenteClick(); });
    popMestre->insertSeparator(mniSepAjuda);
    popCancelarcupom = AdicionarComandoMenu("popCancelarcupom", "Cancelar", [this] { popCancelarcupomClick(); });
    // The integer handed over by the life cycle is not used; the message takes the coupon code
    // from the current master record, which must therefore still be the confirmed one.
    FCiclo->AposConfirmar = [this](int) {
        InfoMsg(QStringLiteral("Cupom de desconto: ") + dsMestre->FieldByName(QStringLiteral("Cupom")).AsString());
    };
    Assistente->button(TKyJvWizardButtonKind::Finish)->setText(QStringLiteral("&Confirmar"));
    // Finish confirms and stays, also when the registry is shown modally.
    pagMestre->onFinishButtonClick = [this](bool& parar) {
        // Set before the confirmation runs, so the wizard is still told to stop when a check in
        // there raises an exception.
        parar = true;
        AssistenteFinishButtonClick();
    };
}

TFormCadCupomDesconto::~TFormCadCupomDesconto() = default;

// The links have to be in place before Preparar, because that call ends by opening the master
// dataset. The controls and list pages they refer to come from the constructor.
void TFormCadCupomDesconto::FormCreate()
{
    TFBaseAssDBMap::FormCreate();
    FPageLinks->Add(pagMestre, {dsMestre}, {paPost});
    // The list pages also post on leaving, since their rows are editable; the situation page below
    // is linked for opening and closing only.
    for (TLista* l : {&Categoria, &Linha, &Horario, &Viagem, &Itinerario, &Poltrona, &Agencia})
        FPageLinks->Add(l->Pagina, {l->DS}, {paOpen, paClose, paPost});
    FPageLinks->Add(FCiclo->pagSituacao, {FCiclo->dsSituacao}, {paOpen, paClose});
    Preparar();
}

// The id comes from the life cycle object and not from the Id field, so the form and FCiclo always
// speak of the same coupon. Callers treat 0 as no coupon selected.
int TFormCadCupomDesconto::CupomAtual() const
{
    return FCiclo->RegraAtual();
}

void TFormCadCupomDesconto::VerificarAlterar()
{
    FCiclo->VerificarAlterar();
}

// Compares the text shown in the combo, not the Emissor field, so the layout can follow the choice
// as the user changes it. The save rules test the field for code 1 instead, so the text and the
// code have to stay in step.
bool TFormCadCupomDesconto::Agencia_() const
{
    return cbxEmissor->Text().compare(QStringLiteral("Agência"), Qt::CaseInsensitive) == 0;
}

// The order matters: the limit is needed by the label and the percentage handler, the columns and
// events must be set before the dataset opens, and FCiclo and the lists are prepared before that
// too. Opening the master is the last step.
void TFormCadCupomDesconto::Preparar()
{
    using namespace cadCupom;
    TFBaseAssDBMap::Preparar();
    TEvento& evento = GetEvento();
    TKySession& sessao = GetSession();
    // Flag set shared by the columns a user may fill in on a new coupon and change on a stored
    // one, with their changes kept in the history.
    const TKyMetaFieldFlags editado = ffInsert | ffModify | ffHistory;
    // One limit serves three places: the label, the adjustment in PercentagemSetText and the final
    // comparison in VerificarSalvarMestre. Computing it separately in any of them could show the
    // user one maximum and enforce another.
    FLimite = LimiteCupom(GetParametro(), FDireitos);
    lblDescontoMaximo->setText(RotuloLimiteCupom(FLimite));
    // These small wrappers take a column definition by value, attach the text converters and
    // return it, so they can be used inline in the column list. The bound functions keep the
    // address of the event object, which must therefore outlive the dataset.
    const auto hora = [&evento](TKyMetaFieldDef d) {
        d.OnGetText = std::bind_front(&TEvento::HoraGetText, &evento);
        d.OnSetText = std::bind_front(&TEvento::HoraSetText, &evento);
        return d;
    };
    const auto data = [&evento](TKyMetaFieldDef d) {
        d.OnGetText = std::bind_front(&TEvento::DataGetText, &evento);
        d.OnSetText = std::bind_front(&TEvento::DataSetText, &evento);
        return d;
    };
    // Only the display direction is attached, as the column that uses it is read-only.
    const auto simNao = [&evento](TKyMetaFieldDef d) {
        d.OnGetText = std::bind_front(&TEvento::BooleanGetText, &evento);
        return d;
    };
    // A coded column shows its text and takes one of its texts ("Valor inválido no campo '%s'"
    // otherwise); an empty text empties it.
    const auto codigo = [](TKyMetaFieldDef d, std::function<QString(int)> texto,
                           std::function<int(const QString&)> cod) {
        // A null code is tested first, because AsInteger on its own could not tell an empty column
        // from a stored zero.
        d.OnGetText = [texto](Field& f, QString& t, bool) { t = f.IsNull() ? QString() : texto(f.AsInteger()); };
        d.OnSetText = [cod](Field& f, const QString& t) {
            if (t.trimmed().isEmpty()) {
                f.Clear();
                return;
            }
            const int c = cod(t.trimmed());
            // The lookup functions answer zero for a text they do not know, so valid codes have to
            // start at 1.
            if (c <= 0)
                RaiseFieldErrorFmt(&f, SValorInvalido, {f.DisplayLabel()});
            f.setAsInteger(c);
        };
        return d;
    };
    // An unknown text gives indexOf -1, hence code 0, which the coded column rejects. "Valor" is
    // at index 1 and gives 2. The comparison is case-sensitive.
    const auto tipoDesconto = [](const QString& t) { return int(STiposDesconto.indexOf(t)) + 1; };
    // Returns 0 for any other text so that the coded column refuses it, following the same
    // convention as the discount type.
    const auto tipo = [](const QString& t) {
        if (t == QStringLiteral("Manual"))
            return 1;
        return t == QStringLiteral("Automático") ? 2 : 0;
    };
    // The filter in the description below asks for a null primary key, which no stored row has, so
    // the form opens empty until a search or AbrirCupomDesconto supplies an id. The joins are LEFT
    // JOINs so that a coupon without a person still appears. Columns that come from a joined table
    // are flagged read-only, because only CupomDesconto columns are written.
    dsMestre->setIdField(QStringLiteral("Id"));
    // clang-format off
    dsMestre->Metadata().Describe({.TableName = "CupomDesconto",
            .Joins = "LEFT JOIN Pessoa ON Pessoa.Id = CupomDesconto.Pessoa_Id"
                     " LEFT JOIN Seccionamento ON Seccionamento.Id = CupomDesconto.Seccionamento_Id"
                     " LEFT JOIN Usuarios ON Usuarios.IdUser = CupomDesconto.Usuario_Id",
            .Filter = "CupomDesconto.Id IS NULL", .Order = "CupomDesconto.Id"}, {
        {.FieldName = "Id", .Origin = "CupomDesconto.Id", .DataType = ftInteger, .DisplayLabel = "Ident.",
         .Flags = ffKey | ffReadOnly | ffHistory},
        {.FieldName = "DataHoraRegistro", .Origin = "CupomDesconto.DataHoraRegistro", .DataType = ftDateTime,
         .DisplayLabel = "Data e hora de registro", .Flags = ffInsert | ffReadOnly | ffRequired | ffHistory},
        {.FieldName = "Seccionamento_Id", .Origin = "CupomDesconto.Seccionamento_Id", .DataType = ftInteger,
         .DisplayLabel = "Agência", .DefaultValue = sessao.GetAsInteger(QStringLiteral("Seccionamento_Id")),
         .Flags = ffInsert | ffReadOnly | ffRequired | ffHistory | ffHide},
        {.FieldName = "Seccionamento_Codigo", .Origin = "Seccionamento.Codigo", .DataType = ftString, .Size = 10,
         .DisplayLabel = "Agência", .Flags = ffReadOnly},
        {.FieldName = "Seccionamento_Nome", .Origin = "Seccionamento.Nome", .DataType = ftString, .Size = 100,
         .DisplayLabel = "Nome", .Flags = ffReadOnly},
        {.FieldName = "Usuario_Id", .Origin = "CupomDesconto.Usuario_Id", .DataType = ftInteger,
         .DisplayLabel = "Usuário", .DefaultValue = sessao.GetAsInteger(QStringLiteral("Usuario_Id")),
         .Flags = ffInsert | ffReadOnly | ffRequired | ffHistory},
        {.FieldName = "Usuario_Nome", .Origin = "Usuarios.Nome", .DataType = ftString, .Size = 100,
         .DisplayLabel = "Nome do usuário", .Flags = ffReadOnly},
        codigo({.FieldName = "Emissor", .Origin = "CupomDesconto.Emissor", .DataType = ftInteger,
                .DisplayLabel = "Emissor", .DefaultValue = FDireitos.Agencia ? 1 : 0,
                .Flags = editado | ffRequired}, TextoEmissorCupom, CodigoEmissorCupom),
        codigo({.FieldName = "TipoDesconto", .Origin = "CupomDesconto.TipoDesconto", .DataType = ftInteger,
                .DisplayLabel = "Tipo de aplicação", .DefaultValue = 1, .Flags = editado | ffRequired},
               [](int c) { return c >= 1 && c <= 2 ? STiposDesconto[c - 1] : QString(); }, tipoDesconto),
        codigo({.FieldName = "Tipo", .Origin = "CupomDesconto.Tipo", .DataType = ftInteger, .DisplayLabel = "Tipo",
                .DefaultValue = 1, .Flags = editado | ffRequired},
               [](int c) { return c == 1 ? QStringLiteral("Manual") : QStringLiteral("Automático"); }, tipo),
        {.FieldName = "Percentagem", .Origin = "CupomDesconto.Percentagem", .DataType = ftCurrency,
         .DisplayFormat = "#,##0.00%", .DisplayLabel = "Desconto ( % )", .DefaultValue = 0,
         .Flags = editado | ffRequired,
         .OnSetText = [this](Field& f, const QString& t) { PercentagemSetText(f, t); }},
        {.FieldName = "DescontoMaximoPermitido", .Origin = "CupomDesconto.DescontoMaximoPermitido",
         .DataType = ftCurrency, .DisplayFormat = "#,##0.00", .DisplayLabel = "Desconto máximo ( R$ )",
         .DefaultValue = 0, .Flags = editado | ffRequired},
        {.FieldName = "ValorMinimoCompra", .Origin = "CupomDesconto.ValorMinimoCompra", .DataType = ftCurrency,
         .DisplayFormat = "#,##0.00", .DisplayLabel = "Válido para compras acima de ?", .DefaultValue = 0,
         .Flags = editado | ffRequired},
        {.FieldName = "QuantidadeMaximaCompras", .Origin = "CupomDesconto.QuantidadeMaximaCompras",
         .DataType = ftInteger, .DisplayFormat = "#,##0", .DisplayLabel = "Válido para as ? primeiras compras",
         .DefaultValue = 0, .Flags = editado | ffRequired},
        {.FieldName = "Cupom", .Origin = "CupomDesconto.Cupom", .DataType = ftString, .Size = 20,
         .DisplayLabel = "Cupom", .DefaultValue = "", .Flags = editado},
        {.FieldName = "Observacao", .Origin = "CupomDesconto.Observacao", .DataType = ftString, .Size = 255,
         .DisplayLabel = "Observação", .Flags = editado},
        {.FieldName = "Pessoa_Id", .Origin = "CupomDesconto.Pessoa_Id", .DataType = ftInteger,
         .DisplayLabel = "Pessoa", .Flags = editado,
         .OnSetText = [this, &evento](Field&, const QString& t) {
             // Both the id and the name column are named here, since the name on screen belongs to
             // the typed id. The final text is the message for a person that cannot be found.
             evento.PessoaSetText(*dsMestre, QStringLiteral("Pessoa_Id"), QStringLiteral("Pessoa_Nome"), t.trimmed(),
                                  QString(), QStringLiteral("Pessoa não cadastrada ou indisponível: %s"));
         }},
        {.FieldName = "Pessoa_Nome", .Origin = "Pessoa.Nome", .DataType = ftString, .Size = 100,
         .DisplayLabel = "Nome da pessoa", .Flags = ffReadOnly},
        data({.FieldName = "DataVigenciaInicial", .Origin = "CupomDesconto.DataVigenciaInicial", .DataType = ftDate,
              .DisplayLabel = "Data inicial", .Flags = editado | ffRequired}),
        data({.FieldName = "DataVigenciaFinal", .Origin = "CupomDesconto.DataVigenciaFinal", .DataType = ftDate,
              .DisplayLabel = "Data final", .Flags = editado | ffRequired}),
        data({.FieldName = "DataViagemInicial", .Origin = "CupomDesconto.DataViagemInicial", .DataType = ftDate,
              .DisplayLabel = "Data inicial de viagem", .Flags = editado}),
        data({.FieldName = "DataViagemFinal", .Origin = "CupomDesconto.DataViagemFinal", .DataType = ftDate,
              .DisplayLabel = "Data final de viagem", .Flags = editado}),
        hora({.FieldName = "HoraVigenciaInicial", .Origin = "CupomDesconto.HoraVigenciaInicial", .DataType = ftTime,
              .DisplayLabel = "Hora de vigência inicial", .DefaultValue = "00:00:00", .Flags = editado}),
        hora({.FieldName = "HoraVigenciaFinal", .Origin = "CupomDesconto.HoraVigenciaFinal", .DataType = ftTime,
              .DisplayLabel = "Hora de vigência final", .DefaultValue = "00:00:00", .Flags = editado}),
        {.FieldName = "QtdDiasEntreIdaeVolta", .Origin = "CupomDesconto.QtdDiasEntreIdaeVolta", .DataType = ftInteger,
         .DisplayLabel = "Válido para compras com ida e volta em ? dias", .DefaultValue = 0, .Flags = editado},
        {.FieldName = "QtdPoltronaNaViagem", .Origin = "CupomDesconto.QtdPoltronaNaViagem", .DataType = ftInteger,
         .DisplayLabel = "Válido para compras com ? poltronas na mesma viagem", .DefaultValue = 0, .Flags = editado},
        {.FieldName = "SomentePrimeiraCompra", .Origin = "CupomDesconto.SomentePrimeiraCompra", .DataType = ftInteger,
         .DisplayLabel = "Aplicar o cupom para a primeira compra do cliente (novo)?", .DefaultValue = 0,
         .Flags = editado},
        {.FieldName = "SomenteUnicaCompra", .Origin = "CupomDesconto.SomenteUnicaCompra", .DataType = ftInteger,
         .DisplayLabel = "Aplicar o cupom para uma única compra do cliente?", .DefaultValue = 0, .Flags = editado},
        {.FieldName = "SomenteCompraCasada", .Origin = "CupomDesconto.SomenteCompraCasada", .DataType = ftInteger,
         .DisplayLabel = "Aplicar o cupom para compra com volta (compra casada)?", .DefaultValue = 0,
         .Flags = editado},
        {.FieldName = "AplicarSobreDescontos", .Origin = "CupomDesconto.AplicarSobreDescontos", .DataType = ftInteger,
         .DisplayLabel = "Aplicar o cupom em trecho com valor promocional?", .DefaultValue = 0, .Flags = editado},
        {.FieldName = "DescontoTotal", .Origin = "CupomDesconto.DescontoTotal", .DataType = ftInteger,
         .DisplayLabel = "Aplicar o cupom no valor total da compra?", .DefaultValue = 0, .Flags = editado},
        {.FieldName = "VendaEmAberto", .Origin = "CupomDesconto.VendaEmAberto", .DataType = ftInteger,
         .DisplayLabel = "Aplicar o cupom para vendas em aberto?", .DefaultValue = 0, .Flags = editado},
        {.FieldName = "GeneroCupom", .Origin = "CupomDesconto.GeneroCupom", .DataType = ftString, .Size = 10,
         .DisplayLabel = "Aplicar cupom por gênero", .DefaultValue = "Nenhum", .Flags = editado | ffRequired},
        {.FieldName = "QuantidadeMaxima", .Origin = "CupomDesconto.QuantidadeMaxima", .DataType = ftInteger,
         .DisplayLabel = "Quantidade total", .DefaultValue = 1, .Flags = editado | ffRequired},
        {.FieldName = "QuantidadeMaximaLimite", .Origin = "CupomDesconto.QuantidadeMaximaLimite", .DataType = ftInteger,
         .DisplayLabel = "Aplicar limite quantidade?", .DefaultValue = 0, .Flags = editado},
        simNao({.FieldName = "Confirmado", .Origin = "CupomDesconto.Confirmado", .DataType = ftInteger,
                .DisplayLabel = "Confirmado?", .DefaultValue = 0, .Flags = ffInsert | ffReadOnly | ffHistory}),
        data({.FieldName = "DataExpiracao", .Origin = "CupomDesconto.DataExpiracao", .DataType = ftDate,
              .DisplayLabel = "Data expiração", .Flags = ffReadOnly | ffHistory | ffHide}),
        {.FieldName = "Passagem_Id", .Origin = "CupomDesconto.Passagem_Id", .DataType = ftInteger,
         .DisplayLabel = "Passagem", .Flags = ffReadOnly | ffHistory | ffHide},
    });
    // clang-format on
    FEventos.Ligar(dsMestre->OnNewRecord, [this](DataSet&) {
        // The clock is read once so that the registration time and the start of validity cannot
        // fall on different days around midnight. A coupon created on the 5th at 14:30 registers
        // that time, starts on the 5th and ends on the 15th.
        const TDateTime hoje = TDateTime::now();
        dsMestre->ForceValue(QStringLiteral("DataHoraRegistro"), Variant(hoje));
        dsMestre->ForceValue(QStringLiteral("DataVigenciaInicial"), Variant(hoje.datePart()));
        dsMestre->ForceValue(QStringLiteral("DataVigenciaFinal"), Variant(hoje.datePart().addDays(10)));
        // The branch and user ids come from the column defaults, but their codes and names belong
        // to joined tables and no row has been read yet. They are filled from the session so that
        // the new record shows them at once.
        dsMestre->ForceValue(QStringLiteral("Seccionamento_Codigo"),
                             Variant(GetSession().GetAsString(QStringLiteral("Seccionamento_Codigo"))));
        dsMestre->ForceValue(QStringLiteral("Seccionamento_Nome"),
                             Variant(GetSession().GetAsString(QStringLiteral("Seccionamento_Nome"))));
        dsMestre->ForceValue(QStringLiteral("Usuario_Nome"),
                             Variant(GetSession().GetAsString(QStringLiteral("Usuario_Nome"))));
    });
    // Raising here stops the change before the dataset enters edit mode, so a confirmed coupon has
    // to go back to pending before it can be altered. Deletion below follows the same rule.
    FEventos.Ligar(dsMestre->BeforeEdit, [this](DataSet&) {
        if (FCiclo->Confirmado())
            RaiseError(SMsgRegraConfirmada);
    });
    FEventos.Ligar(dsMestre->BeforeDelete, [this](DataSet&) {
        if (FCiclo->Confirmado())
            RaiseError(SMsgRegraConfirmada);
    });
    // The layout is applied before the focus moves, because the defaults of the new record may
    // already select the agency issuer and lock several controls.
    FEventos.Ligar(dsMestre->AfterInsert, [this](DataSet&) {
        AplicarLayoutEmissor();
        cbxEmissor->setFocus();
    });
    // The coupon's own checks speak before the required fields' message.
    dsMestre->BeforeRequired = [this](DataSet&) { VerificarSalvarMestre(); };
    // Moving to another record changes which pages make sense, and so does a post, since a coupon
    // being inserted becomes a stored one with pages of its own.
    FEventos.Ligar(dsMestre->AfterScroll, [this](DataSet&) { HabilitarPaginas(); });
    FEventos.Ligar(dsMestre->AfterPost, [this](DataSet&) { HabilitarPaginas(); });
    // A code another workstation stored first: the same refusal as the check before the save.
    dsMestre->OnUpdateError = [](DataSet&, TUpdateKind, const ESqlError& e) {
        // Only the duplicate key is translated into the coupon message; other database errors pass
        // through this handler without being replaced.
        if (e.ErrorCode() == ErrorDuplicateKey)
            RaiseError(SMsgCupomDuplicado);
    };
    // Inside the write, under the coupon's lock: the uses again and the change log.
    FCiclo->GravarMestre = [this](int kind) {
        // A coupon being inserted has no earlier use to protect, and a deletion does not change
        // its values, so both skip the usage test and this log entry.
        if (kind != ukModify)
            return;
        const int id = CupomAtual();
        // A ticket may use the coupon after VerificarUsos looked and before the write began, so
        // the question is asked again here. Raising an error, instead of warning and cancelling as
        // that method does, keeps the write from going on.
        if (CupomUsado(*dsMestre->Connection(), id)) {
            if (dsMestre->FieldModified(QStringLiteral("Percentagem")))
                RaiseError(SMsgCupomPercentagemUsado);
            if (dsMestre->FieldModified(QStringLiteral("DescontoMaximoPermitido")))
                RaiseError(SMsgCupomDescontoMaximoUsado);
        }
        // Reached only after the usage test has passed, so a refused change leaves no entry from
        // here.
        DM->LogSistemaCupomDesconto(*dsMestre, dsMestre->FieldByName(QStringLiteral("Id")));
    };
    FCiclo->Preparar();
    // The editing checks of the master are the loaded flag's (the life cycle reads the database).
    PrepararListas();
    // Opened last so that the handlers attached above already respond to the events of this first
    // opening.
    dsMestre->Open();
}

// Choosing "Masculino" or "Feminino" makes the coupon type 2 (automatic), while "Nenhum" brings it
// back to 1 (manual). The user has no control for the type on this page, and VerificarSalvarMestre
// derives it again at save time.
void TFormCadCupomDesconto::cbxGeneroCupomChange()
{
    // The combo also changes when a record is merely displayed, and writing the field outside an
    // edit would be wrong then.
    if (!dsMestre->IsEditing())
        return;
    const QString g = cbxGeneroCupom->Text();
    dsMestre->FieldByName(QStringLiteral("Tipo"))
        .setAsInteger(g == QStringLiteral("Masculino") || g == QStringLiteral("Feminino") ? 2 : 1);
}

// Turns typed text into a percentage within the user's limit before it reaches the field. Unlike
// the coded columns, an empty text is ignored and the previous value stays, because the column is
// required.
void TFormCadCupomDesconto::PercentagemSetText(Field& Sender, const QString& Text)
{
    if (Text.trimmed().isEmpty())
        return;
    const auto v = Currency::parse(Text.trimmed());
    // A text that is not a number is refused under the field's label, so the value below is
    // dereferenced only when parsing succeeded.
    if (!v)
        RaiseFieldErrorFmt(&Sender, cadCupom::SValorInvalido, {Sender.DisplayLabel()});
    // The adjustment covers typed values only; a percentage already stored in the record does not
    // pass through here and is compared with the limit when saving.
    Sender.setAsCurrency(LimitarPercentualCupom(*v, FLimite));
}

// Checks run one after another and the first failure raises, pointing at the control to correct.
// Once they pass, dependent fields are brought into agreement, and the usage test comes last
// because it may cancel the edit. As it runs from BeforeRequired, it cannot assume that required
// fields are filled in.
void TFormCadCupomDesconto::VerificarSalvarMestre()
{
    const auto campo = [this](const char* nome) -> Field& { return dsMestre->FieldByName(QLatin1String(nome)); };
    // Zero is also the default issuer for a user without the agency right, so such a user has to
    // pick one before saving.
    const int emissor = campo("Emissor").AsInteger();
    if (emissor == 0)
        RaiseControlError(cbxEmissor, SMsgCupomEmissorNaoInformado);
    if (campo("Percentagem").AsCurrency() <= Currency(0))
        RaiseControlError(edtPercentagem, SMsgCupomPercentual);
    // A new coupon has no stored id yet, so the duplicate test gets 0; an edited one passes its
    // own id so that it can be told apart from other coupons with the same code.
    const int id = dsMestre->State() == TDataSetState::dsInsert ? 0 : CupomAtual();
    // Issuer 1 is the agency, whose coupons must carry a positive maximum discount and are not
    // tested for a repeated code. For the other issuers the code must be unique and the maximum
    // discount may stay at zero.
    if (emissor == 1) {
        if (campo("DescontoMaximoPermitido").AsCurrency() <= Currency(0))
            RaiseControlError(edtDescontoMaximoPermitido, SMsgCupomDescontoLimitado);
    } else if (CupomDuplicado(*dsMestre->Connection(), id, campo("Cupom").AsString()))
        RaiseControlError(edtCupom, SMsgCupomDuplicado);
    // Only an end before the start is refused, so a coupon valid for a single day, with both dates
    // equal, is accepted.
    if (campo("DataVigenciaFinal").AsDateTime() < campo("DataVigenciaInicial").AsDateTime())
        RaiseControlError(edtDataVigenciaInicial, QStringLiteral("Período inválido."));
    // The travel period is optional: with one or both dates empty there is nothing to compare, so
    // a period open at one end is accepted.
    if (!campo("DataViagemInicial").IsNull() && !campo("DataViagemFinal").IsNull()
        && campo("DataViagemFinal").AsDateTime() < campo("DataViagemInicial").AsDateTime())
        RaiseControlError(edtDataViagemInicial, QStringLiteral("Período inválido."));
    // Needed in addition to the adjustment on typing, because an edited coupon may hold a
    // percentage stored under another limit. With a limit of 15, a stored 20 is refused even if
    // the user changed only the note, while exactly 15 passes. A free limit skips the comparison.
    if (!FLimite.Livre && campo("Percentagem").AsCurrency() > FLimite.Valor)
        RaiseControlError(edtPercentagem, SMsgCupomLimiteExcedido);
    // The time columns are not flagged as required, so the required fields' check would let an
    // emptied one through. Midnight, their default, is a valid value.
    for (const char* hora : {"HoraVigenciaInicial", "HoraVigenciaFinal"})
        if (campo(hora).IsNull())
            RaiseFieldErrorFmt(&campo(hora), cadCupom::SValorInvalido, {campo(hora).DisplayLabel()});
    // The two options exclude each other and the first purchase wins: with both at 1, this sets
    // SomenteUnicaCompra to 0 and the next test no longer applies. Swapping the two tests would
    // reverse the winner.
    if (campo("SomentePrimeiraCompra").AsInteger() == 1)
        campo("SomenteUnicaCompra").setAsInteger(0);
    if (campo("SomenteUnicaCompra").AsInteger() == 1)
        campo("SomentePrimeiraCompra").setAsInteger(0);
    // Agency coupons are always percentages; the type combo is disabled for them, so a "Valor"
    // chosen under another issuer is put back to 1 here.
    if (emissor == 1)
        campo("TipoDesconto").setAsInteger(1);
    const QString genero = campo("GeneroCupom").AsString();
    // Repeats the rule of the gender combo so that the type matches the gender even when the
    // combo's change event did not set it.
    campo("Tipo").setAsInteger(genero == QStringLiteral("Masculino") || genero == QStringLiteral("Feminino") ? 2 : 1);
    // Only an edit can alter a coupon that tickets already used, so an insert skips this query.
    if (dsMestre->State() == TDataSetState::dsEdit)
        VerificarUsos();
}

// Returns quietly when the coupon is unused or when neither protected field changed, so notes,
// dates and the other fields stay editable after use. Otherwise it does not come back normally:
// the save in progress ends with EAbort.
void TFormCadCupomDesconto::VerificarUsos()
{
    // A coupon a ticket used keeps its percentage and cap: the whole edit is given up.
    if (!CupomUsado(*dsMestre->Connection(), CupomAtual()))
        return;
    // One message is enough: when both fields changed, the percentage is the one reported.
    QString aviso;
    if (dsMestre->FieldModified(QStringLiteral("Percentagem")))
        aviso = SMsgCupomPercentagemUsado;
    else if (dsMestre->FieldModified(QStringLiteral("DescontoMaximoPermitido")))
        aviso = SMsgCupomDescontoMaximoUsado;
    if (aviso.isEmpty())
        return;
    // The warning comes before the cancel, so the user reads the reason while the rejected values
    // are still on screen.
    WarningMsg(aviso);
    dsMestre->Cancel();
    // The user has already been told, so the save is stopped with the silent exception; returning
    // normally would let it carry on over a dataset no longer in edit.
    throw EAbort();
}

// Sets the controls from the current state alone, without remembering what it did before, so it
// can be called at any time and as often as needed. The issuer, discount type and option controls
// call it on change, and HabilitarPaginas calls it when the record changes.
void TFormCadCupomDesconto::AplicarLayoutEmissor()
{
    // An insert counts as a record here, even into an empty dataset, because the layout must
    // already follow the issuer while the user fills in the new coupon.
    const bool registro = dsMestre->Active() && (!dsMestre->IsEmpty() || dsMestre->State() == TDataSetState::dsInsert);
    const bool agencia = registro && Agencia_();
    for (TKyDBEdit* e : {edtValorMinimoCompra, edtQuantidadeMaximaCompras, edtDataViagemInicial, edtDataViagemFinal})
        e->setReadOnly(agencia);
    // Index 2 is the third tab, the online sale options, which do not apply to agency coupons.
    // Adding or moving a tab before it in the constructor requires changing this number.
    if (tabOpcoes)
        tabOpcoes->setTabVisible(2, !agencia);
    cbxTipoDesconto->setEnabled(!agencia);
    edtPessoa_Id->setReadOnly(agencia);
    edtPessoa_Id->setButtonVisible(!agencia);
    // Two conditions must hold: the coupon is an agency one and the user has the total discount
    // right.
    chkDescontoTotal->setEnabled(agencia && FDireitos.Total);
    // Without a record the answer is false before any field is read, so the method also works on
    // an empty or closed dataset.
    const auto marcado = [&](const char* nome) {
        return registro && dsMestre->FieldByName(QLatin1String(nome)).AsInteger() == 1;
    };
    // Marking one of these options disables the other, the same exclusion that the save enforces.
    // Both stay enabled while neither is marked, so the user can switch by unmarking first.
    chkSomenteUnicaCompra->setEnabled(!marcado("SomentePrimeiraCompra"));
    chkSomentePrimeiraCompra->setEnabled(!marcado("SomenteUnicaCompra"));
    edtQuantidadeMaxima->setVisible(marcado("QuantidadeMaximaLimite"));
    // The buttons belong to the whole wizard, so they are changed only while the master page is
    // showing. An agency coupon finishes right here, while the others must go on through the list
    // pages.
    if (Assistente->activePage() == pagMestre) {
        Assistente->button(TKyJvWizardButtonKind::Next)->setEnabled(!agencia);
        Assistente->button(TKyJvWizardButtonKind::Finish)->setEnabled(agencia);
        if (agencia)
            Assistente->SetFocusButton(TKyJvWizardButtonKind::Finish);
    }
    // The agency list is left out on purpose: it applies to both kinds of issuer and is governed
    // by HabilitarPaginas.
    for (TLista* l : {&Categoria, &Linha, &Horario, &Viagem, &Itinerario, &Poltrona})
        l->Pagina->setPageEnabled(registro && !agencia);
}

// Decides which pages the current record may open. It has to run after anything that changes the
// record or its cancelled state, and it ends with the issuer layout so that those restrictions
// have the last word on the list pages.
void TFormCadCupomDesconto::HabilitarPaginas()
{
    TFBaseAssDBMap::HabilitarPaginas();
    // Here an insert does not count as a record, unlike in AplicarLayoutEmissor, because the
    // tickets and cancellation pages need a coupon already stored.
    const bool registro = dsMestre->Active() && !dsMestre->IsEmpty() && dsMestre->State() != TDataSetState::dsInsert;
    const int id = registro ? CupomAtual() : 0;
    // The id test comes first and spares the database query when there is no stored coupon.
    pagCancelado->setPageEnabled(id > 0 && CupomCancelado(*dsMestre->Connection(), id));
    // The agency list is also open during an insert, the one exception to the need for a stored
    // coupon in this method.
    Agencia.Pagina->setPageEnabled(registro || dsMestre->State() == TDataSetState::dsInsert);
    pagPassagem->setPageEnabled(registro);
    AplicarLayoutEmissor();
}

// Loads the tickets and cancellation pages on entry, as FormCreate does not link them to a
// dataset. The target page is passed by reference and the base call may replace it, so it is
// compared only afterwards.
void TFormCadCupomDesconto::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    TFBaseAssDBMap::AssistenteActivePageChanging(ToPage);
    if (ToPage == pagPassagem) {
        // Reads through the data module's reading connection, not the master's, and fills the
        // dataset anew on each visit for the coupon selected at that moment.
        CarregarPassagensCupom(DM->ConnectionLeitura, CupomAtual(), *cdsPassagem);
        grdPassagem->setFocus();
    }
    if (ToPage == pagCancelado) {
        // Closing first forces the query to run again; an already open dataset would keep showing
        // the rows of the previous visit or of another coupon.
        dsCupomDescontoCancelado->Close();
        dsCupomDescontoCancelado->Open();
    }
}

// Leaving the search without a choice keeps the current coupon and filter as they are. A choice
// such as id 42 replaces the filter with "CupomDesconto.Id = 42", leaving that single coupon in
// the form.
void TFormCadCupomDesconto::navMestreLocalizarClick()
{
    TCupomDesconto c;
    if (!GetBusca().CupomDesconto(c))
        return;
    Filtrar(dsMestre, QStringLiteral("CupomDesconto.Id = ") + QString::number(c.Id));
    HabilitarPaginas();
}

// VerificarSalvar comes first because the quota check receives only a connection and an id: it
// looks at the database and cannot see values still being edited. A coupon already confirmed is
// refused before that check. The confirmation itself belongs to FCiclo, whose AposConfirmar hook
// then shows the code.
void TFormCadCupomDesconto::mnuConfirmarClick()
{
    VerificarSalvar();
    if (FCiclo->Confirmado())
        RaiseError(SMsgRegraConfirmada);
    // A total quantity of zero or less leaves the quotas unchecked; a new coupon starts at 1 and
    // is therefore checked.
    if (dsMestre->FieldByName(QStringLiteral("QuantidadeMaxima")).AsInteger() > 0)
        VerificarCotasCupom(*dsMestre->Connection(), CupomAtual());
    FCiclo->mniConfirmarClick();
}

// Uses the same path as the menu command, so the wizard button and F9 apply identical checks.
void TFormCadCupomDesconto::AssistenteFinishButtonClick()
{
    mnuConfirmarClick();
}

void TFormCadCupomDesconto::mnuVoltarPendenteClick()
{
    FCiclo->mniVoltarPendenteClick();
}

void TFormCadCupomDesconto::IncluirSituacao(const QString& Situacao, const QString& Obs)
{
    FCiclo->IncluirSituacao(Situacao, Obs);
}

// Cancels a stored coupon after a confirmation and a reason. Nothing is written until
// CancelarCupom, so refusing the question or closing the dialog leaves the coupon untouched.
void TFormCadCupomDesconto::popCancelarcupomClick()
{
    const int id = CupomAtual();
    if (id == 0)
        RaiseError(SMsgRegraNenhumRegistro);
    SqlConnection& c = *dsMestre->Connection();
    // Asks the database and not the loaded record, since someone else may have cancelled the
    // coupon while it was on screen.
    if (CupomCancelado(c, id))
        RaiseError(SMsgCupomJaCancelado);
    // "No" is the default button, so pressing Enter by reflex does not cancel the coupon.
    if (MessageDlgDef(QStringLiteral("Deseja cancelar o cupom de desconto agora?"), mtConfirmation, {mbYes, mbNo}, mbNo)
        != mrYes)
        return;
    // A dataset in memory that only carries the dialog's values; it lives on the stack and is gone
    // when the method returns, so the dialog must not keep its address.
    TKyClientDataSet motivo;
    // The time and the user are shown for information and locked; the reason is the only column
    // the user can type in.
    motivo.Criar({{"DataHoraRegistro", ftDateTime, 0, "Data e hora de registro", 18, coSomenteLeitura},
                  {"Usuario_Id", ftInteger, 0, "Usuário", 8, coSomenteLeitura},
                  {"Usuario_Nome", ftString, 100, "Nome", 30, coSomenteLeitura},
                  {"Observacao", ftString, 255, "Motivo ( Observação )", 50}});
    motivo.Append();
    motivo.ForceValue(QStringLiteral("DataHoraRegistro"), Variant(TDateTime::now()));
    motivo.ForceValue(QStringLiteral("Usuario_Id"), Variant(GetSession().GetAsInteger(QStringLiteral("Usuario_Id"))));
    motivo.ForceValue(QStringLiteral("Usuario_Nome"),
                      Variant(GetSession().GetAsString(QStringLiteral("Usuario_Nome"))));
    if (!TformCancelamentoDlg::Executar(QStringLiteral("Cancelamento de cupom de desconto"), &motivo)) {
        motivo.Cancel();
        return;
    }
    // The appended row is posted before its reason is read. Of this row only the reason goes on to
    // CancelarCupom: the user id is taken from the session again, and the time shown in the dialog
    // is not passed.
    motivo.Post();
    CancelarCupom(c, id, GetSession().GetAsInteger(QStringLiteral("Usuario_Id")),
                  motivo.FieldByName(QStringLiteral("Observacao")).AsString());
    InfoMsg(QStringLiteral("Cupom de desconto cancelado com sucesso!"));
    // The cancellation was written outside the master dataset, so the loaded record has to be read
    // again to reflect it.
    dsMestre->RefreshRecord();
    // A closed list needs no refresh, because entering its page opens it afresh.
    if (dsCupomDescontoCancelado->Active())
        dsCupomDescontoCancelado->RefreshAll();
    // Makes the cancellation page available right away, now that the coupon counts as cancelled.
    HabilitarPaginas();
}

// The success message depends on the generator's result; when it answers false, nothing is shown.
void TFormCadCupomDesconto::popGeradordecuponsClick()
{
    if (ExecutarGeradorCupomDesconto())
        InfoMsg(QStringLiteral("Operação concluída com sucesso."));
}

// Fills the person from the search dialog instead of typed text; a dismissed search changes
// nothing.
void TFormCadCupomDesconto::edtPessoa_IdButtonClick()
{
    TPessoa p;
    if (!GetBusca().Pessoa(p, false, QString(), QStringLiteral("Localizar pessoa")))
        return;
    // Must come before the values are set: entering edit mode triggers BeforeEdit, which refuses a
    // confirmed coupon before any field changes.
    dsMestre->EnsureEditing();
    dsMestre->ForceValue(QStringLiteral("Pessoa_Id"), Variant(p.Id));
    // The name comes from a joined table and would otherwise not match the new id until the record
    // is read again.
    dsMestre->ForceValue(QStringLiteral("Pessoa_Nome"), Variant(p.Nome));
}

TFormCadCupomDesconto* ExibirFormCadCupomDesconto()
{
    return ShowForm<TFormCadCupomDesconto>(nullptr);
}

// Works in two ways. With 0 it opens an independent window and returns at once; with an id it
// shows that single coupon modally and returns only when the window closes.
void AbrirCupomDesconto(int Id)
{
    if (Id == 0) {
        // This form has no owner and is held by a raw pointer, as it has to outlive the call;
        // putting it in a unique_ptr like the one below would destroy the window on return.
        TFormCadCupomDesconto* f = CreateForm<TFormCadCupomDesconto>(nullptr);
        f->Filtrar(f->dsMestre, QString());
        f->show();
        return;
    }
    // The modal form belongs to this function and is deleted when ShowModal returns, or earlier if
    // loading the coupon raises an exception.
    std::unique_ptr<TFormCadCupomDesconto> f(CreateForm<TFormCadCupomDesconto>(nullptr));
    f->Filtrar(f->dsMestre, QStringLiteral("CupomDesconto.Id = ") + QString::number(Id));
    // Applied before the form is shown, so the pages already match the loaded coupon when the user
    // first sees them.
    f->HabilitarPaginas();
    f->ShowModal();
}
