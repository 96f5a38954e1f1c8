/*
 * Lets a user issue a batch of discount coupons from a one-page dialog and, if wanted, send the
 * codes by e-mail. FormShow works out the user's limit, which every later check of the percentage
 * relies on, so it has to run first. Finish caps the percentage and then takes one snapshot of the
 * inputs; that same snapshot feeds the checks, the generation and the e-mail text. The generated
 * codes travel through Codigos to the list window and to the message.
 */
#include "uGeradorCupomDesconto.h"

#include "DataModule.h"
#include "KyEditDlg.h"
#include "KyMemoDlg.h"
#include "KyMessages.h"
#include "KyProgressDlg.h"
#include "KySessionInfo.h"
#include "KyStdCtrls.h"
#include "uCadCupomDesconto.h"
#include "uConfSenhaDlg.h"
#include "uLayoutPagina.h"
#include "uParametro.h"

TFormGeradorCupomDesconto::TFormGeradorCupomDesconto(QWidget* AOwner) : TFBaseAss(AOwner)
{
    setObjectName(QStringLiteral("FormGeradorCupomDesconto"));
    setWindowTitle(QStringLiteral("Gerador de cupons"));
    resize(520, 360);
    using K = TKyJvWizardButtonKind;
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Gerador", .Subtitle = "Informe os dados para gerar os cupons.",
        .VisibleButtons = {K::Finish, K::Cancel}, .EnabledButtons = {K::Finish, K::Cancel},
        .Rows = {
            {.Kind = ckLabel, .Name = "lbDesconto", .Caption = "Desconto máximo permitido: ", .Into = &lbDesconto},
            {.Kind = ckComboBox, .Name = "cbxEmissor", .Caption = "Emissor", .Width = 14,
             .Items = {"Agência", "Internet"}, .Style = csDropDownList, .Default = 0, .Into = &cbxEmissor},
            {.Kind = ckComboBox, .Name = "cbxVendaEmAberto", .Caption = "Venda em aberto?", .Width = 8, .Beside = true,
             .Items = {"NÃO", "SIM"}, .Style = csDropDownList, .Default = 0, .Into = &cbxVendaEmAberto},
            {.Kind = ckEdit, .Name = "edtPercentual", .Caption = "Desconto ( % )", .Width = 10,
             .DataType = dtCurrency, .MaxLength = 4, .DisplayFormat = "0.00", .Default = "0",
             .OnValidate = [this](QObject*) { edtPercentualValidate(); }, .Into = &edtPercentual},
            {.Kind = ckEdit, .Name = "edtDescontoLimitado", .Caption = "Desconto limitado ( R$ )", .Width = 12,
             .Beside = true, .DataType = dtCurrency, .MaxLength = 4, .DisplayFormat = "0.00", .Default = "0",
             .Into = &edtDescontoLimitado},
            {.Kind = ckEdit, .Name = "edtQuantidade", .Caption = "Quantidade", .Width = 8, .DataType = dtInteger,
             .Default = "1", .Into = &edtQuantidade},
            {.Kind = ckEdit, .Name = "edtDataExpiracao", .Caption = "Data expiração", .Width = 11, .Beside = true,
             .DataType = dtDate, .Into = &edtDataExpiracao},
        }});
    // clang-format on
    Assistente->button(K::Finish)->setText(QStringLiteral("Concluir"));
    Assistente->button(K::Cancel)->setText(QStringLiteral("Fechar"));
    lbDesconto->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    pagMestre->onFinishButtonClick = [this](bool& parar) {
        // Set before the handler runs, so that an exception thrown by a check or by the generation
        // leaves the page stopped and the dialog open. Only a normal return can clear it on the
        // next line.
        parar = true;
        parar = !AssistenteFinishButtonClick();
        if (!parar)
            setModalResult(mrOk);
    };
}

void TFormGeradorCupomDesconto::FormShow()
{
    TFBaseAss::FormShow();
    FLimite = LimiteCupom(GetParametro(), DireitosCupomAtuais(), false);
    lbDesconto->setText(RotuloLimiteCupom(FLimite));
    // The expiry date is preset to 30 days from today; the user can change it before finishing.
    edtDataExpiracao->setAsDate(TDateTime::today().addDays(30));
}

void TFormGeradorCupomDesconto::edtPercentualValidate()
{
    const Currency v = edtPercentual->AsCurrency();
    const Currency c = LimitarPercentualCupom(v, FLimite);
    // The edit is written only when the limit changed the value, so a percentage within the limit
    // stays as typed.
    if (c != v)
        edtPercentual->setAsCurrency(c);
}

TGeracaoCupons TFormGeradorCupomDesconto::Geracao() const
{
    TKySession& s = GetSession();
    // The emitter is numbered from one: "Agência" at index 0 gives 1 and "Internet" at index 1
    // gives 2. Open-date sale is true only for "SIM" at index 1. Both depend on the order of the
    // combo items set in the constructor, so reordering those lists changes what is stored.
    return {.Emissor = cbxEmissor->ItemIndex() + 1,
            .VendaEmAberto = cbxVendaEmAberto->ItemIndex() == 1,
            .Percentual = edtPercentual->AsCurrency(),
            .DescontoLimitado = edtDescontoLimitado->AsCurrency(),
            .Quantidade = edtQuantidade->AsInteger(),
            .Hoje = TDateTime::today(),
            .DataExpiracao = edtDataExpiracao->AsDate(),
            .Seccionamento_Id = s.GetAsInteger(QStringLiteral("Seccionamento_Id")),
            .Usuario_Id = s.GetAsInteger(QStringLiteral("Usuario_Id"))};
}

bool TFormGeradorCupomDesconto::AssistenteFinishButtonClick()
{
    // Capping comes before the snapshot, so g holds the allowed percentage even if focus never
    // left the edit.
    edtPercentualValidate();
    const TGeracaoCupons g = Geracao();
    // A refused value keeps the dialog open: Finish's own close is stopped by the page.
    VerificarGeracaoCupons(g);
    // The operands run from left to right: the password is asked only after a Yes, and the
    // quantity is looked at last. Answering No, failing the password or a quantity of zero or less
    // ends here with no coupon drawn, and returning true closes the dialog.
    if (MessageDlgDef(QStringLiteral("Deseja confirmar o cupom de desconto agora?"), mtWarning, {mbYes, mbNo}, mbNo)
            != mrYes
        || !ExecutarConfSenhaDlg() || g.Quantidade <= 0)
        return true;
    TKyProgressDlg progresso;
    progresso.setTitle(QStringLiteral("Gerador de cupom"));
    // The bar's range is the batch size, and each callback from GerarCupons moves it one step.
    progresso.setMax(g.Quantidade);
    progresso.Show();
    // A failure closes the window as it goes.
    Codigos = GerarCupons(DM->Connection, g, [&progresso] { progresso.StepIt(true); });
    progresso.Close();
    TKyMemoDlg lista;
    lista.setTitle(QStringLiteral("Lista dos cupom(s)"));
    lista.setReadOnly(true);
    lista.setLines(Codigos);
    lista.Execute();
    if (MessageDlgDef(QStringLiteral("Deseja enviar e-mail?"), mtConfirmation, {mbYes, mbNo}, mbNo) == mrYes)
        EnviarEmail(g);
    return true;
}

void TFormGeradorCupomDesconto::EnviarEmail(const TGeracaoCupons& G)
{
    // Cancelling the prompt leaves this text empty, and it then goes through the same check as a
    // typed address.
    QString destinatario;
    TKyEditDlg pergunta;
    pergunta.setTitle(QStringLiteral("Informe o e-mail do destinatário"));
    pergunta.setCaption(QStringLiteral("E-mail:"));
    pergunta.setMaxLength(150);
    if (pergunta.Execute())
        destinatario = pergunta.Value();
    // The coupons stand: a refused address is told and nothing is queued.
    TKySession& s = GetSession();
    const TEmissorEmailCupons emissor{
        s.GetAsString(QStringLiteral("Seccionamento_Codigo")), s.GetAsString(QStringLiteral("Seccionamento_Nome")),
        s.GetAsString(QStringLiteral("Funcionario_CodigoZVD")), s.GetAsString(QStringLiteral("Funcionario_NomeUsual"))};
    VerificarDestinatarioCupons(destinatario);
    EnfileirarEmailCupons(DM->Connection, GetParametro().AsString(SParametroRemetenteCupons), destinatario,
                          MensagemEmailCupons(G, Codigos, emissor, TDateTime::now()));
}

bool ExecutarGeradorCupomDesconto()
{
    // The form has no owner widget, so the unique_ptr frees it once ShowModal returns or throws.
    std::unique_ptr<TFormGeradorCupomDesconto> f(CreateForm<TFormGeradorCupomDesconto>(nullptr));
    return f->ShowModal() == mrOk;
}
