/*
 * Runs a two-page wizard that exports ticket-office records to a file in one of two layouts. The
 * constructor builds a parameters page and a preview page; moving from the first to the second
 * validates the parameters and loads the rows into cdsDados, and the finish button turns those
 * same rows into the file. The selected item of rdgTipo picks the loader, the file builder and
 * whether ticket details can be opened, so these places must agree on its meaning. dtsDados links
 * cdsDados to the grid and is detached while rows are loaded or exported.
 */
#include "uGerarArquivoBilheteriaGlobus.h"

#include "DataModule.h"
#include "Exception.h"
#include "GlobusBilheteria.h"
#include "GlobusDerivacao.h"
#include "GlobusOutrasReceitas.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyExtCtrls.h"
#include "KyFileDlg.h"
#include "KyMessages.h"
#include "KyProgressDlg.h"
#include "KyStdCtrls.h"
#include "KyWaitDlg.h"
#include "KywwDBDateTimePicker.h"
#include "KywwDBNavigator.h"
#include "uAreaTrabalho.h"
#include "uBusca.h"
#include "uDetalhePassagem.h"
#include "uLayoutPagina.h"
#include "uRegistros.h"

#include <memory>

namespace gerarGlobus {

// The %s marks are filled from the list passed to RaiseControlErrorFmt, so a text needs as many
// marks as its caller passes values. SPeriodoInvalido has none and goes through RaiseControlError.
const QString SCampoEmBranco = QStringLiteral("O campo '%s' não pode ficar em branco.");
const QString SEmpresaNaoCadastrada = QStringLiteral("Empresa não cadastrada ou indisponível: %s");
const QString SAgenciaNaoCadastrada = QStringLiteral("Agência não cadastrada ou indisponível: %s");
const QString SPeriodoInvalido = QStringLiteral("Período inválido.");

} // namespace gerarGlobus

TFGerarArquivoBilheteriaGlobus::TFGerarArquivoBilheteriaGlobus(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    using K = TKyJvWizardButtonKind;
    setObjectName(QStringLiteral("FGerarArquivoBilheteriaGlobus"));
    setWindowTitle(QStringLiteral("Geração de arquivos da bilheteria"));
    // The work area, at most 1,120 by 600, centred in it.
    CentrarNaAreaDeTrabalho(this);
    cdsDados = new TKyClientDataSet(this);
    cdsDados->setObjectName(QStringLiteral("cdsDados"));
    dtsDados = new TKyDataSource(cdsDados, this);
    dtsDados->setObjectName(QStringLiteral("dtsDados"));
    dtsDados->setAutoEdit(false);
    // There are no rows until Preparar has loaded them, so the source starts detached.
    dtsDados->setDataSet(nullptr);
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Parâmetros",
        .Subtitle = "Informe os parâmetros desejados e clique em Avançar.",
        .Rows = JuntarLinhas({
            LinhasCodigoNome({.Name = "edtEmpresa_Codigo", .Caption = "Empresa", .Width = 8,
                              .OnButtonClick = EventoDe(this, &TFGerarArquivoBilheteriaGlobus::edtEmpresa_CodigoButtonClick),
                              .StrZero = 5,
                              .OnValidate = EventoDe(this, &TFGerarArquivoBilheteriaGlobus::edtEmpresa_CodigoValidate),
                              .Into = &edtEmpresa_Codigo},
                             "edtEmpresa_Nome", &edtEmpresa_Nome),
            LinhasCodigoNome({.Name = "edtAgencia_Codigo", .Caption = "Agência", .Width = 8,
                              .OnButtonClick = EventoDe(this, &TFGerarArquivoBilheteriaGlobus::edtAgencia_CodigoButtonClick),
                              .StrZero = 4,
                              .OnValidate = EventoDe(this, &TFGerarArquivoBilheteriaGlobus::edtAgencia_CodigoValidate),
                              .Into = &edtAgencia_Codigo},
                             "edtAgencia_Nome", &edtAgencia_Nome),
            LinhasPeriodo({.Kind = ckDatePicker, .Name = "edtDataInicial", .Caption = "Data inicial", .Width = 12,
                           .Into = &edtDataInicial},
                          {.Kind = ckDatePicker, .Name = "edtDataFinal", .Caption = "Data final", .Width = 12,
                           .Into = &edtDataFinal}),
            {{.Kind = ckRadioGroup, .Name = "rdgTipo", .Caption = "  Layout  ", .Width = 50, .Stretch = 0,
              .Items = {"Bilheteria", "Outras receitas/despesas"}, .Default = 0, .Columns = 2, .Into = &rdgTipo}},
        })});
    // The returned page is kept because AssistenteActivePageChanging compares against it to know
    // when the rows must be loaded.
    pagDemo = MontarPagina(this, {.Name = "pagDemo", .Title = "Demonstrativo",
        .Subtitle = "Geração de arquivo com registros da bilheteria.",
        .VisibleButtons = {K::Back, K::Finish, K::Cancel}, .EnabledButtons = {K::Back, K::Finish, K::Cancel},
        .Source = dtsDados,
        .Rows = {
            {.Kind = ckNavigator, .Name = "navPassagem", .Buttons = {nbsCustom}, .Into = &navPassagem},
            {.Kind = ckGrid, .Name = "grdItem", .Hint = "Pressione SHIFT+F3 para localizar", .Into = &grdItem},
        }});
    // clang-format on
    navPassagemDetalhes = BotaoNavegador(navPassagem, {.Name = "navPassagemDetalhes",
                                                       .Caption = "Detalhes",
                                                       .Icon = QStyle::SP_FileDialogContentsView,
                                                       .Hint = "Detalhes da passagem",
                                                       .OnClick = [this] { navPassagemDetalhesClick(); }});
    // The ticket's detail belongs to ticket management: offered while it is in the program.
    VincularServico<IDetalhePassagem>(navPassagemDetalhes);
    // The file is built from cdsDados itself, so a change made in the grid would end up in the
    // export; editing, inserting and deleting are therefore switched off.
    grdItem->setReadOnly(true);
    grdItem->setExOptions(grdItem->ExOptions() >> dgAllowInsert >> dgAllowDelete);
    Assistente->button(K::Finish)->setText(QStringLiteral("&Gerar"));
    Assistente->onFinishButtonClick = [this] { pagDemoFinishButtonClick(); };
    edtEmpresa_Codigo->setFocus();
}

void TFGerarArquivoBilheteriaGlobus::FormShow()
{
    TFBaseAssMap::FormShow();
    // Both ends start at today, a one-day period that already passes the order check in
    // ValidarParametros.
    const TDateTime hoje = TDateTime::fromQDate(QDate::currentDate());
    edtDataInicial->setDate(hoje);
    edtDataFinal->setDate(hoje);
}

// The name box doubles as the result of the lookup: ValidarParametros takes an empty name beside a
// filled code as a company that cannot be used. Clearing the code clears the name without a
// lookup.
void TFGerarArquivoBilheteriaGlobus::edtEmpresa_CodigoValidate()
{
    const QString codigo = edtEmpresa_Codigo->Text().trimmed();
    edtEmpresa_Nome->setText(codigo.isEmpty() ? QString() : DM->Empresa_NomeUsual(codigo));
}

void TFGerarArquivoBilheteriaGlobus::edtEmpresa_CodigoButtonClick()
{
    TEmpresa e;
    // When the search returns no company, the code and name stay as they were.
    if (!GetBusca().Empresa(e, false))
        return;
    edtEmpresa_Codigo->setText(e.Codigo);
    edtEmpresa_Nome->setText(e.NomeUsual);
    // The name has just come from the chosen record, so the new code is marked as validated once
    // it is in the box.
    edtEmpresa_Codigo->setValidated(true);
}

// Works as for the company, except that ValidarParametros also accepts an empty agency code.
void TFGerarArquivoBilheteriaGlobus::edtAgencia_CodigoValidate()
{
    const QString codigo = edtAgencia_Codigo->Text().trimmed();
    edtAgencia_Nome->setText(codigo.isEmpty() ? QString() : DM->Seccionamento_Nome(codigo, true));
}

void TFGerarArquivoBilheteriaGlobus::edtAgencia_CodigoButtonClick()
{
    TSeccionamento s;
    if (!GetBusca().Seccionamento(s, true))
        return;
    edtAgencia_Codigo->setText(s.Codigo);
    edtAgencia_Nome->setText(s.Nome);
    edtAgencia_Codigo->setValidated(true);
}

// The first failure throws, which keeps AssistenteActivePageChanging from going on to Preparar.
void TFGerarArquivoBilheteriaGlobus::ValidarParametros()
{
    using namespace gerarGlobus;
    // Validate comes first so that the name tested below belongs to the code now in the box.
    edtEmpresa_Codigo->Validate();
    const QString empresa = edtEmpresa_Codigo->Text().trimmed();
    if (empresa.isEmpty())
        RaiseControlErrorFmt(edtEmpresa_Codigo, SCampoEmBranco, {QStringLiteral("Empresa")});
    if (edtEmpresa_Nome->Text().isEmpty())
        RaiseControlErrorFmt(edtEmpresa_Codigo, SEmpresaNaoCadastrada, {empresa});
    edtAgencia_Codigo->Validate();
    const QString agencia = edtAgencia_Codigo->Text().trimmed();
    // The agency is optional: an empty code passes, and only a filled code without a name is
    // refused.
    if (!agencia.isEmpty() && edtAgencia_Nome->Text().isEmpty())
        RaiseControlErrorFmt(edtAgencia_Codigo, SAgenciaNaoCadastrada, {agencia});
    if (edtDataInicial->Date().isZero())
        RaiseControlErrorFmt(edtDataInicial, SCampoEmBranco, {QStringLiteral("Data inicial")});
    if (edtDataFinal->Date().isZero())
        RaiseControlErrorFmt(edtDataFinal, SCampoEmBranco, {QStringLiteral("Data final")});
    // Only the day parts are compared, so a time left in either box has no effect. Equal days pass
    // as a one-day period; a final day before the initial one is refused, with the error placed on
    // the initial date.
    if (edtDataFinal->Date().datePart() < edtDataInicial->Date().datePart())
        RaiseControlError(edtDataInicial, SPeriodoInvalido);
}

// Expects parameters that ValidarParametros has accepted. If a loader throws, the last line is not
// reached and the source stays detached, so the grid does not show a half-filled dataset.
void TFGerarArquivoBilheteriaGlobus::Preparar()
{
    const QString empresa = edtEmpresa_Codigo->Text().trimmed();
    const QString agencia = edtAgencia_Codigo->Text().trimmed();
    const QDate inicio = edtDataInicial->Date().toQDate();
    const QDate fim = edtDataFinal->Date().toQDate();
    dtsDados->setDataSet(nullptr);
    // Index 1 is the other revenue layout; any other index takes the ticket path. This loader is
    // given no callbacks, so one wait window covers the whole call and closes with the block.
    if (rdgTipo->ItemIndex() == 1) {
        TKyWaitDlg espera;
        espera.setShowCancel(true);
        espera.Show(QStringLiteral("Aguarde enquanto o sistema busca os dados..."));
        globus::CarregarOutrasReceitas(DM->ConnectionLeitura, empresa, agencia, inicio, fim, *cdsDados);
    } else {
        // CarregarPassagens works both windows through the callbacks below. The lambdas capture
        // these pointers by reference, so they are usable only inside this block; if the loader
        // throws, the pointers destroy whichever window is open.
        std::unique_ptr<TKyWaitDlg> espera;
        std::unique_ptr<TKyProgressDlg> progresso;
        const globus::TAcompanhamentoGlobus acompanhamento{
            .Aguardar =
                [&](const QString& Mensagem) {
                    // The progress window is destroyed first so that the two are not open
                    // together.
                    progresso.reset();
                    espera = std::make_unique<TKyWaitDlg>();
                    espera->setShowCancel(true);
                    espera->Show(Mensagem);
                },
            .Aguardado = [&] { espera.reset(); },
            .Processar =
                [&](const QString& Titulo, int Maximo) {
                    progresso = std::make_unique<TKyProgressDlg>();
                    progresso->setCaption(Titulo);
                    progresso->setShowCancel(true);
                    progresso->setMax(Maximo);
                    progresso->Show();
                },
            .Passo =
                [&] {
                    // Passo uses progresso without a check, so Processar has to come before it,
                    // with no Aguardar in between. It returns false once the user has cancelled.
                    progresso->StepIt(false);
                    progresso->Update(false);
                    return !progresso->Canceled();
                },
        };
        globus::CarregarPassagens(DM->ConnectionLeitura, {empresa, agencia, inicio, fim}, *cdsDados,
                                  globus::CarregarOpcoesDerivacao(DM->ConnectionLeitura), acompanhamento);
        // The card number whole in the file, masked on the screen.
        globus::MascararCartaoNaExibicao(*cdsDados);
    }
    // The cursor goes to the first row before the source is attached, so the preview opens at the
    // top.
    cdsDados->First();
    dtsDados->setDataSet(cdsDados);
}

void TFGerarArquivoBilheteriaGlobus::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    // The page being left is noted before the base handler runs. ToPage is tested only afterwards,
    // because it is a reference and the base may change the destination.
    WizardPage* daPagina = Assistente->activePage();
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    if (daPagina == pagMestre && ToPage != pagMestre)
        ValidarParametros();
    // The rows are loaded again on each entry to pagDemo, so parameters changed after stepping
    // back take effect. Going back from pagDemo to pagMestre meets neither condition.
    if (ToPage == pagDemo && daPagina != pagDemo)
        Preparar();
}

void TFGerarArquivoBilheteriaGlobus::navPassagemDetalhesClick()
{
    // Details open only for the ticket layout and only when there is a row: the four key fields
    // named below are looked up in the current record of cdsDados.
    if (rdgTipo->ItemIndex() != 0 || !cdsDados->Active() || cdsDados->IsEmpty())
        return;
    AbrirDetalhePassagemDaLinha(
        *cdsDados,
        {.Codigo = "Empresa_Codigo", .Modelo = "Modelo_Codigo", .Serie = "Serie_Codigo", .Bilhete = "Bilhete_Numero"});
}

void TFGerarArquivoBilheteriaGlobus::pagDemoFinishButtonClick()
{
    const bool bilheteria = rdgTipo->ItemIndex() == 0;
    // The question comes before the source is detached, so a refusal leaves the preview untouched.
    if (!WarningConfirmMsg(QStringLiteral("Deseja gerar o arquivo agora?")))
        return;
    // The grid stays detached while the records are built, and is attached again however it ends.
    dtsDados->setDataSet(nullptr);
    // A destructor does the reattaching because it covers the return when no folder is chosen, a
    // rethrown exception and the normal end, where it runs after the closing message.
    struct Religar {
        TKyDataSource* Fonte;
        TKyClientDataSet* Dados;
        ~Religar() { Fonte->setDataSet(Dados); }
    } religar{dtsDados, cdsDados};
    QByteArray arquivo;
    int registros = 0;
    QString caminho;
    try {
        {
            // The inner block closes this window before the folder dialog opens.
            TKyWaitDlg espera;
            espera.setShowCancel(true);
            espera.Show(QStringLiteral("Aguarde enquanto o sistema gera o arquivo..."));
            if (bilheteria) {
                // ArquivoBilheteria reports the record count through its last argument. The other
                // layout returns the count and delivers lines, which ArquivoGlobus then turns into
                // bytes.
                arquivo = globus::ArquivoBilheteria(*cdsDados, globus::CarregarCaixasImpressoras(DM->ConnectionLeitura),
                                                    registros);
            } else {
                QStringList linhas;
                registros = globus::GerarRegistroOutrasReceitas(*cdsDados, linhas);
                arquivo = globus::ArquivoGlobus(linhas);
            }
        }
        TKyDirDlg pasta;
        // The content is complete before the folder is asked for, so a failure while building
        // stops short of the dialog. Cancelling here drops the bytes and writes nothing.
        if (!pasta.Execute())
            return;
        caminho = globus::GravarArquivoGlobus(pasta.Dir(), edtEmpresa_Codigo->Text().trimmed(), bilheteria,
                                              QDateTime::currentDateTime(), arquivo);
    } catch (const EAbort&) {
        // An abort passes on without a message, which is why it is caught ahead of the general
        // handler.
        throw;
    } catch (const Exception& e) {
        InfoMsg(e.message());
        throw;
    }
    InfoMsgFmt(QStringLiteral("Arquivo gravado com sucesso.\r%s\r\r%s registro(s) exportado(s)."),
               {Variant(caminho), Variant(QString::number(registros))});
}

TFGerarArquivoBilheteriaGlobus* ExibirGerarArquivoBilheteriaGlobus()
{
    return TFBase::ClassExibir<TFGerarArquivoBilheteriaGlobus>();
}
