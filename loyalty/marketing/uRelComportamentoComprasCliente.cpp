/*
 * Runs a wizard that collects a period with optional customer, line and state filters, and lists
 * the customers' purchases in a grid. The code fields resolve their names through the search
 * dialogs or, when typed, through the edt...Validate methods. EntrarResultado gathers the fields
 * into one TParametrosComportamento, checks the period and fills cdsDados, which the page sees
 * through dtsDados. The navigator buttons then act on the current row of cdsDados, so they do
 * nothing until a query has returned rows.
 */
#include "uRelComportamentoComprasCliente.h"

#include "DataModule.h"
#include "Demonstrativos.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyExtCtrls.h"
#include "KyGridComandos.h"
#include "KyMessages.h"
#include "KyStdCtrls.h"
#include "KywwDBDateTimePicker.h"
#include "KywwDBNavigator.h"
#include "RelMarketing.h"
#include "uBusca.h"
#include "uCadPessoa.h"
#include "uDetalhePassagem.h"
#include "uLayoutPagina.h"

TFRelComportamentoComprasCliente::TFRelComportamentoComprasCliente(QWidget* AOwner) : TFBaseDemonstrativo(AOwner)
{
    using K = TKyJvWizardButtonKind;
    setObjectName(QStringLiteral("FRelComportamentoComprasCliente"));
    setWindowTitle(QStringLiteral("Relatório de comportamento de compras de clientes"));
    setMinimumSize(775, 575);
    resize(775, 575);
    // Wraps a lambda without arguments into the callback shape the page descriptions expect,
    // dropping the QObject* sender. The inner lambda is copied into the wrapper, so passing a
    // temporary is fine.
    const auto evento = [](auto acao) { return [acao](QObject*) { acao(); }; };
    // The combo box items are given as const char*, so the UTF-8 bytes need an owner. Being
    // static, this list is built once and keeps the bytes alive for every later instance of the
    // form.
    static const QList<QByteArray> frequencias = [] {
        QList<QByteArray> l;
        for (const QString& f : FrequenciasCompras())
            l << f.toUtf8();
        return l;
    }();
    // Holds only pointers into the static list above; the texts must not be moved to a local
    // QByteArray, or the pointers would dangle.
    std::vector<const char*> itens;
    for (const QByteArray& f : frequencias)
        itens.push_back(f.constData());
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Parâmetros", .Subtitle = "Informe os parâmetros e clique em Avançar.",
        .VisibleButtons = {K::Next, K::Cancel}, .EnabledButtons = {K::Next, K::Cancel},
        .Rows = JuntarLinhas({
            LinhasPeriodo({.Kind = ckDatePicker, .Name = "edtDataInicial", .Caption = "Data inicial", .Width = 12,
                           .Default = TDateTime::today(), .Into = &edtDataInicial},
                          {.Kind = ckDatePicker, .Name = "edtDataFinal", .Caption = "Data final", .Width = 12,
                           .Default = TDateTime::today(), .Into = &edtDataFinal}),
            LinhasCodigoNome({.Name = "edtCliente_Id", .Caption = "Cliente", .Width = 12,
                              .OnButtonClick = evento([this] {
                                  // A cancelled search returns false and leaves both fields as
                                  // they were.
                                  TCliente c;
                                  if (!GetBusca().Cliente(c, false))
                                      return;
                                  // The id is padded to the same ten digits as the field's
                                  // StrZero, so 42 shows as 0000000042 whether picked or typed.
                                  edtCliente_Id->setText(QString::number(c.Id).rightJustified(10, QLatin1Char('0')));
                                  edtCliente_Nome->setText(c.Nome);
                                  // The search has already supplied the name, so the field is
                                  // marked as validated instead of being validated again, which
                                  // would query the name a second time.
                                  edtCliente_Id->setValidated(true);
                              }),
                              .StrZero = 10, .OnValidate = evento([this] { edtCliente_IdValidate(); }),
                              .Into = &edtCliente_Id},
                             "edtCliente_Nome", &edtCliente_Nome),
            LinhasCodigoNome({.Name = "edtLinha_Codigo", .Caption = "Linha", .Width = 8,
                              .OnButtonClick = evento([this] {
                                  TLinha l;
                                  if (!GetBusca().Linha(l, false))
                                      return;
                                  edtLinha_Codigo->setText(l.Codigo);
                                  // Only the code is copied from the search; validating the field
                                  // is what fills the description, through
                                  // edtLinha_CodigoValidate.
                                  edtLinha_Codigo->Validate();
                              }),
                              .StrZero = 5, .OnValidate = evento([this] { edtLinha_CodigoValidate(); }),
                              .Into = &edtLinha_Codigo},
                             "edtLinha_Descricao", &edtLinha_Descricao),
            LinhasCodigoNome({.Name = "edtUF_Sigla", .Caption = "UF", .Width = 5,
                              .OnButtonClick = evento([this] {
                                  TUF u;
                                  if (!GetBusca().UF(u))
                                      return;
                                  edtUF_Sigla->setText(u.Sigla);
                                  // As with the line, the state's name comes from the validation
                                  // and not from the search result.
                                  edtUF_Sigla->Validate();
                              }),
                              .CharCase = ecUpperCase, .OnValidate = evento([this] { edtUF_SiglaValidate(); }),
                              .Into = &edtUF_Sigla},
                             "edtUF_Nome", &edtUF_Nome),
            {{.Kind = ckRadioGroup, .Name = "rgpFiltrarPor", .Caption = "  Filtrar por  ",
              .Items = {"Data de venda", "Data de viagem"}, .Default = 0, .Columns = 2, .Into = &rgpFiltrarPor},
             {.Kind = ckCheckBox, .Name = "chkCalcularFrequencia", .Caption = "Calcular frequência de compras",
              .Default = false, .OnChange = evento([this] {
                  // The minimum frequency can be chosen only while the calculation is ticked. The
                  // combo box is also disabled once after the page is built, to match the unticked
                  // default.
                  cbxFrequenciaMinima->setEnabled(chkCalcularFrequencia->isChecked());
              }), .Into = &chkCalcularFrequencia},
             {.Kind = ckComboBox, .Name = "cbxFrequenciaMinima", .Caption = "Frequência mínima para cálculo",
              .Width = 18, .Items = itens, .Style = csDropDownList, .Default = "Anual", .Into = &cbxFrequenciaMinima}},
        })});
    // clang-format on
    cbxFrequenciaMinima->setEnabled(false);
    dtsDados = FontePagina(this, "Dados", cdsDados, false);
    TKywwDBNavigator* navDados = nullptr;
    pagResultado = MontarPagina(
        this, {.Name = "pagResultado",
               .Title = "Resultado",
               .Subtitle = "Resultado da consulta.",
               .VisibleButtons = {K::Back, K::Cancel},
               .EnabledButtons = {K::Back, K::Cancel},
               .Source = dtsDados,
               .Rows = {{.Kind = ckNavigator, .Name = "navDados", .Buttons = {nbsCustom}, .Into = &navDados},
                        {.Kind = ckGrid, .Name = "cxGridDados", .Into = &cxGridDados}}});
    PaginasResultado = {pagResultado};
    navDetalhesPassagem = BotaoNavegador(navDados, {.Name = "navDetalhesPassagem",
                                                    .Caption = "Detalhes passagem",
                                                    .Icon = QStyle::SP_FileDialogContentsView,
                                                    .OnClick = [this] { navDetalhesPassagemClick(); }});
    VincularServico<IDetalhePassagem>(navDetalhesPassagem);
    navCadastro = BotaoNavegador(
        navDados, {.Name = "navCadastro", .Caption = "Cadastro", .Icon = QStyle::SP_DirHomeIcon, .OnClick = [this] {
                       navCadastroClick();
                   }});
    navExportar =
        BotaoNavegador(navDados, {.Name = "navExportar", .Caption = "Exportar", .Icon = QStyle::SP_DialogSaveButton});
    navEnviarPromocao = BotaoNavegador(
        navDados,
        {.Name = "navEnviarPromocao", .Caption = "Enviar promoção", .Icon = QStyle::SP_MessageBoxInformation});
    navEnviarPromocao->setEnabled(false);
    popDados = ComandosGrade(*cxGridDados, "popDados", nullptr, feQuatro);
    // The button is created before popDados exists, so its handler is set here. It captures the
    // form and reads popDados at the click, which makes the button run the same export as the
    // grid's commands.
    navExportar->OnClick = [this](QObject*) { popDados->Export(); };
}

void TFRelComportamentoComprasCliente::edtCliente_IdValidate()
{
    // The name is cleared before the lookup, so an unknown id, or a query that fails, does not
    // leave the previous customer's name beside the new code.
    edtCliente_Nome->setText(QString());
    // toInt reads base 10, so the padded 0000000042 gives 42. Empty or non-numeric text gives 0,
    // and no query is made for it.
    if (const int id = edtCliente_Id->Text().trimmed().toInt(); id > 0)
        edtCliente_Nome->setText(NomeClienteComportamento(DM->Connection, id));
}

void TFRelComportamentoComprasCliente::edtLinha_CodigoValidate()
{
    // An emptied code clears the description without a lookup.
    edtLinha_Descricao->setText(edtLinha_Codigo->Text().trimmed().isEmpty()
                                    ? QString()
                                    : DM->Linha_Descricao(edtLinha_Codigo->Text().trimmed()));
}

void TFRelComportamentoComprasCliente::edtUF_SiglaValidate()
{
    edtUF_Nome->setText(NomeUF(DM->Connection, edtUF_Sigla->Text()));
}

void TFRelComportamentoComprasCliente::EntrarResultado(WizardPage*)
{
    // All the filters are read once into a constant, so the check and the query below work on the
    // same values. An empty customer field becomes id 0, meaning no customer filter; item 1 of the
    // radio group is "Data de viagem". The period in days is taken from the combo box even while
    // it is disabled, with CalcularFrequencia carrying the choice.
    const TParametrosComportamento p{
        .DataInicial = edtDataInicial->Date(),
        .DataFinal = edtDataFinal->Date(),
        .Cliente_Id = edtCliente_Id->Text().trimmed().toInt(),
        .Linha_Codigo = edtLinha_Codigo->Text().trimmed(),
        .UF_Sigla = edtUF_Sigla->Text().trimmed(),
        .DataViagem = rgpFiltrarPor->ItemIndex() == 1,
        .CalcularFrequencia = chkCalcularFrequencia->isChecked(),
        .PrazoCalculoFrequencia = DiasFrequenciaCompras(cbxFrequenciaMinima->Text()),
    };
    // The limit passed is 30 days without a customer and 0 with one, since the 30-day rule applies
    // only to a query over all customers. The failure object tests as true when there is a message
    // to show.
    if (const TFalhaPeriodo f = VerificarPeriodoDemonstrativo(p.DataInicial, p.DataFinal, p.Cliente_Id > 0 ? 0 : 30))
        RaiseControlError(edtDataInicial, f.Mensagem);
    // Detaching comes after the period check, so a rejected period keeps the previous result
    // attached to the page.
    dtsDados->setDataSet(nullptr);
    Aguardar(QStringLiteral("Aguarde enquanto o sistema busca os dados..."),
             [&] { CarregarComportamentoCompras(DM->Connection, p, *cdsDados); });
    // Attaching here relies on Aguardar having finished the load when it returns. The lambda above
    // also holds p by reference, so it must not outlive this method.
    dtsDados->setDataSet(cdsDados);
}

void TFRelComportamentoComprasCliente::navDetalhesPassagemClick()
{
    if (!cdsDados->Active() || cdsDados->IsEmpty())
        return;
    // The row's company is in the field "Empresa", so that name is given for the key's Codigo; the
    // other key fields keep their defaults.
    AbrirDetalhePassagemDaLinha(*cdsDados, {.Codigo = "Empresa"});
}

void TFRelComportamentoComprasCliente::navCadastroClick()
{
    if (!cdsDados->Active() || cdsDados->IsEmpty())
        return;
    // A row whose customer id is not above zero opens no registry.
    if (const int id = cdsDados->FieldByName(QStringLiteral("Cliente_Id")).AsInteger(); id > 0)
        ExibirCadPessoaPorId(id);
}

TFRelComportamentoComprasCliente* ExibirRelComportamentoComprasCliente()
{
    return ShowForm<TFRelComportamentoComprasCliente>(nullptr);
}
