// The fare report screens offscreen on the sale fixture: the report dialog of each type with its
// checks, its contract and its validity date, the five stored reports of the demo printed to text
// files; the synthetic list's checks, load and its two reports; the computed table's options,
// columns and checks.

#include "uConsTabelaTarifa.h"
#include "uRSImprimirZeos.h"
#include "uRelTarifa.h"
#include "uRelTarifaDlg.h"

#include "Formats.h"
#include "KyDBClient.h"
#include "KyFormTest.h"
#include "KyGuiTest.h"
#include "KyMessageBox.h"
#include "KyStdCtrls.h"
#include "KywwDBDateTimePicker.h"
#include "engines_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

namespace {

using K = TKyJvWizardButtonKind;

// Sets the text and then calls Validate itself, so the lookups that fill the neighbouring fields
// run at once. An error raised there reaches the caller, which is why refused values are typed
// inside erroDe.
void digitar(TKyEdit* e, const QString& texto)
{
    e->setText(texto);
    e->Validate();
}

// Adds to the sale fixture the fare network, an approving user, three contracts and a temporary
// folder for printed files. Its helpers answer modal windows: each must be armed before the call
// that opens the window, since that call returns only after the window closes.
class TelasTarifaTest : public VendaTest {
protected:
    void SetUp() override
    {
        VendaTest::SetUp();
        // A fatal failure here leaves SetUp and gtest skips the test body, so no test prints into
        // a folder that was not created.
        ASSERT_TRUE(pasta.isValid());
        // At the console the folder browser opens on the whole computer.
        qputenv("ClientName", "Console");
        QStringList sql = redeTarifas();
        // Only contract 701 meets both conditions, approved and of requisitioned tickets. 702
        // fails by its status alone and 703 by its type alone, so each refusal in the tests has a
        // single cause.
        sql << QStringLiteral(
            "INSERT INTO Usuarios (IdUser, Nome, Login, Tipo) VALUES (9681, 'ZZ APROVADOR', 'ZZAPROV', 'U')")
            << QStringLiteral(
                   "INSERT INTO Contrato (Id, Numero, Pessoa_Id_Empresa, Pessoa_Id_Cliente, StatusContrato,"
                   " TipoContrato, AprovadoEm, Usuario_id_AprovadoPor, Seccionamento_Id_Responsavel) VALUES"
                   " (701, '123', 10, 31, 'Aprovado', 'Passagem Requisitada', '2024-02-10 09:30:00', 9681, 2),"
                   " (702, '124', 10, 32, 'Pendente', 'Passagem Requisitada', NULL, NULL, 2),"
                   " (703, '125', 10, 32, 'Aprovado', 'Cliente com desconto', NULL, NULL, 2)");
        exec(sql);
    }

    void TearDown() override
    {
        // Forms go before the base fixture is torn down, in the reverse of the order of SetUp.
        // ExibirRelTarifa hands back an existing instance, so a form left over would carry its
        // fields and page into the next test.
        kyforms::LiberarForms();
        VendaTest::TearDown();
    }

    // Runs `act` on the first modal window that `e` accepts, whatever other windows are up meanwhile.
    static void quandoModal(std::function<bool(QWidget*)> e, std::function<void(QWidget*)> act)
    {
        auto* timer = new QTimer;
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, [timer, e = std::move(e), act = std::move(act)] {
            QWidget* w = QApplication::activeModalWidget();
            // A window that is hidden or that `e` turns down leaves the timer running, so the wait
            // carries on past it to the next one.
            if (!w || !w->isVisible() || !e(w))
                return;
            // Stopped before `act` runs: `act` may open another modal window, whose own event loop
            // would let the timer fire again and answer twice. The deletion is deferred because
            // this code runs inside the timer's own signal.
            timer->stop();
            timer->deleteLater();
            act(w);
        });
        timer->start();
    }

    // The name box of the print to a file, then its folder chooser.
    void responderNomeEPasta(const QString& nome, QWidget* impressao)
    {
        const QString folder = pasta.path();
        quandoModal(
            [impressao](QWidget* w) {
                // The name box is known by what it is not, neither the print dialog nor a file
                // dialog, and by having a BtnOk button. The print dialog has to be ruled out
                // because it is still open underneath.
                return w != impressao && !qobject_cast<QFileDialog*>(w)
                       && w->findChild<QPushButton*>(QStringLiteral("BtnOk"));
            },
            [nome, folder](QWidget* caixa) {
                quandoModal([](QWidget* w) { return qobject_cast<QFileDialog*>(w) != nullptr; },
                            [folder](QWidget* w) {
                                auto* escolha = qobject_cast<QFileDialog*>(w);
                                escolha->selectFile(folder);
                                // Called by name through the meta-object because QFileDialog
                                // declares accept as protected.
                                QMetaObject::invokeMethod(escolha, "accept");
                            });
                caixa->findChild<QLineEdit*>()->setText(nome);
                caixa->findChild<QPushButton*>(QStringLiteral("BtnOk"))->click();
            });
    }

    // The demo's statements of the fare reports' layouts, run as the demo runs them.
    static void AplicarLayoutsDaDemo()
    {
        QFile arquivo(KyTestDb::sourceDir() + QStringLiteral("/db/demo/04-reports.sql"));
        ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
        const QString sql = QString::fromUtf8(arquivo.readAll());
        const qsizetype inicio = sql.indexOf(QStringLiteral("-- The fare reports' layouts."));
        // Searched from the opening marker onwards, so the two assertions below hold only when
        // both markers exist and stand in this order.
        const qsizetype fim = sql.indexOf(QStringLiteral("-- End of the fare reports' layouts."), inicio);
        ASSERT_GE(inicio, 0);
        ASSERT_GT(fim, inicio);
        QStringList comandos;
        // A statement ends at a semicolon followed directly by a line break; a semicolon inside a
        // line does not split. The opening marker stays in the first piece as an SQL comment, and
        // blank pieces, such as the one after the last semicolon, are dropped.
        for (const QString& c : sql.mid(inicio, fim - inicio).split(QStringLiteral(";\n")))
            if (!c.trimmed().isEmpty())
                comandos << c;
        KyTestDb::instance().exec(comandos);
    }

    // Prints through the report's own dialog into a text file of the test's folder; its text.
    // `antes` answers a window that comes up before the print dialog. A report without rows says
    // so and writes nothing: its text is then that message.
    QString ImprimirEmArquivo(int relatorio, const std::function<void()>& imprimir, const QString& nome,
                              std::function<void(QWidget*)> antes = {}, bool semLinhas = false)
    {
        // In place before printing starts and alive until the return, because the text of a report
        // without rows is read from the messages it recorded.
        KyMessageResponder respostas{mrOk};
        // Captures by value, as a copy is kept by the watcher and run later, from within the event
        // loop that `imprimir` starts.
        auto emArquivo = [this, relatorio, nome, semLinhas](QWidget* w) {
            auto* impressao = qobject_cast<TFRSImprimirZeos*>(w);
            if (!impressao) {
                // A wrong window is reported and then closed; left open, it would hold `imprimir`
                // in its modal loop and the test would hang instead of failing.
                ADD_FAILURE() << "no print dialog";
                if (auto* d = qobject_cast<QDialog*>(w))
                    closeIfOpen(*d);
                return;
            }
            // Compares the layout's number as well, so a report sent to another layout fails even
            // if the text looks right.
            EXPECT_EQ(impressao->Layout().Numero, relatorio);
            impressao->chkSalvarArquivo->setChecked(true);
            impressao->chkVisualizar->setChecked(false);
            // Without rows no name box comes up. A watcher armed anyway would stay alive after
            // this call and could answer a window of a later print.
            if (!semLinhas)
                responderNomeEPasta(nome, impressao);
            impressao->btnImprimir->click();
            kyforms::Processar();
            closeIfOpen(*impressao);
        };
        // With a first window to answer, the watcher for the print dialog is armed from that
        // window's handler, before `antes` closes it. The window is passed along because it is
        // still the active one at that moment.
        if (antes)
            whenModal([antes, emArquivo](QWidget* w) {
                whenModal(emArquivo, w);
                antes(w);
            });
        else
            whenModal(emArquivo);
        imprimir();
        // Gives an empty string when no message was shown, so a missing message fails the caller's
        // comparison instead of reading past an empty list.
        if (semLinhas)
            return respostas.shown().isEmpty() ? QString() : respostas.shown().constLast().text;
        // A file that was not written also gives an empty string, which fails the caller's
        // `contains` checks. The bytes are read as Latin-1, one per character.
        QFile f(pasta.filePath(nome + QStringLiteral(".txt")));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }

    // Belongs to the fixture object, and gtest makes a new one for each test, so file names have
    // to differ only within a test. The folder and its files are removed with it.
    QTemporaryDir pasta;
};

// ---- The fare report dialog

TEST_F(TelasTarifaTest, ODialogoDeCadaTipo)
{
    // Runs over the program's own table of report types, so a type added there is checked here
    // too. Only the tourism type shows the contract group, which makes its dialog 140 taller: 500
    // against 360.
    for (const TDefRelTarifa& def : DefsRelTarifa()) {
        SCOPED_TRACE(def.Nome);
        TFRelTarifaDlg* dlg = AbrirRelTarifaDlg(def.Tipo);
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_EQ(dlg->Tipo(), def.Tipo);
        EXPECT_EQ(dlg->windowTitle(), QString::fromUtf8(def.Titulo));
        EXPECT_EQ(dlg->height(), def.Tipo == rtTarifaTurismo ? 500 : 360);
        EXPECT_EQ(dlg->HelpContext(), def.AjudaContexto);
        EXPECT_EQ(dlg->grbContrato->isVisible(), def.Tipo == rtTarifaTurismo);
        EXPECT_EQ(dlg->edtContrato_Numero->Editor()->focusPolicy() == Qt::StrongFocus, def.Tipo == rtTarifaTurismo);
        EXPECT_EQ(dlg->Assistente->button(K::Finish)->text(), QStringLiteral("&Imprimir"));
        EXPECT_TRUE(dlg->Assistente->button(K::Finish)->isVisible());
        EXPECT_FALSE(dlg->Assistente->button(K::Next)->isVisible());
        EXPECT_FALSE(dlg->Vizo->isVisible());
        EXPECT_TRUE(dlg->edtEmpresa_Codigo->ReadOnly() && !dlg->edtEmpresa_Codigo->ButtonVisible());
        EXPECT_TRUE(dlg->cbxDataVigencia->ComboBox()->isEditable());
        EXPECT_EQ(dlg->cbxSentido->Text(), QStringLiteral("Ida"));
        dlg->Close();
    }
    // Each opening is a dialog of its own.
    EXPECT_NE(AbrirRelTarifaDlg(rtTarifa), AbrirRelTarifaDlg(rtTarifa));
}

// Fills one required field at a time and expects the complaint to move on to the next: line,
// direction, vehicle type, validity, contract. Changing the order of the checks in ValidarFiltro
// breaks this test.
TEST_F(TelasTarifaTest, OsCamposExigidosNaOrdemEOContratoAprovado)
{
    TFRelTarifaDlg* dlg = AbrirRelTarifaDlg(rtTarifaTurismo);
    // Calls the validation directly, with no printing; an empty string means that the filter was
    // accepted.
    const auto erro = [&] { return erroDe([&] { dlg->ValidarFiltro(); }); };
    EXPECT_EQ(erro(), QStringLiteral("O campo 'Linha' não pode ficar em branco."));
    digitar(dlg->edtLinha_Codigo, QStringLiteral("10"));
    EXPECT_EQ(dlg->edtEmpresa_Codigo->Text(), QStringLiteral("00001")) << "company and authority from the line";
    EXPECT_EQ(dlg->edtPoderConcedente_Descricao->Text(), QStringLiteral("ANTT"));
    // The dialog opens with "Ida" chosen, so the selection has to be removed for the missing
    // direction to be noticed.
    dlg->cbxSentido->setItemIndex(-1);
    EXPECT_EQ(erro(), QStringLiteral("O campo 'Sentido' não pode ficar em branco."));
    dlg->cbxSentido->setItemIndex(1);
    EXPECT_EQ(erro(), QStringLiteral("O campo 'Tipo de veículo' não pode ficar em branco."));
    digitar(dlg->edtTipoVeiculo_Id, QStringLiteral("1"));
    // Emptied on purpose, since the validity starts filled in and would otherwise never be
    // reported as missing.
    dlg->cbxDataVigencia->setText(QString());
    EXPECT_EQ(erro(), QStringLiteral("O campo 'Vigência' não pode ficar em branco."));
    dlg->cbxDataVigencia->setText(QStringLiteral("01/06/2024"));
    EXPECT_EQ(erro(), QStringLiteral("O campo 'Contrato' não pode ficar em branco."));

    // Only an approved contract of requisitioned tickets.
    for (const char* numero : {"124", "125", "99"})
        EXPECT_EQ(erroDe([&] { digitar(dlg->edtContrato_Numero, QString::fromLatin1(numero)); }),
                  QStringLiteral("Contrato não cadastrado ou não disponível: %1").arg(QLatin1String(numero)));
    // The three refused numbers must leave no contract id behind, or a report could be printed for
    // a contract the user was told is unavailable.
    EXPECT_EQ(dlg->edtContrato_id->Text(), QString());
    digitar(dlg->edtContrato_Numero, QStringLiteral("123"));
    EXPECT_EQ(
        QStringList({dlg->edtContrato_id->Text(), dlg->edtContrato_Aprovadopor->Text(), dlg->edtCliente_Id->Text(),
                     dlg->edtCliente_Nome->Text(), dlg->edtEmpresa_Id->Text(), dlg->edtEmpresaNome->Text()})
            .join(QLatin1Char('|')),
        QStringLiteral("701|ZZ APROVADOR|31|Maria Souza|10|Viação Teste Ltda."));
    EXPECT_FALSE(dlg->edtContrato_AprovadoEm->Text().isEmpty());
    EXPECT_EQ(erro(), QString());
    const TFiltroRelTarifa f = dlg->Filtro();
    EXPECT_EQ(f.Contrato_Id, 701);
    // Item 1 of the direction box is the return trip, so choosing it above turns Ida to false in
    // the filter.
    EXPECT_FALSE(f.Ida);
    EXPECT_EQ(f.DataVigencia, TDateTime::fromDate(2024, 6, 1));
    EXPECT_EQ(f.TipoVeiculo_Id, 1);
    digitar(dlg->edtContrato_Numero, QString());
    EXPECT_EQ(dlg->edtContrato_id->Text(), QString()) << "an empty number clears the group";

    // The search lists the same contracts, by the client's name.
    kyforms::EscolherNaBusca(QStringLiteral("Maria Souza"));
    // The answer to the search was set beforehand because the click runs the whole search before
    // it returns; the fields are filled by the next line.
    dlg->edtContrato_Numero->ButtonClick();
    EXPECT_EQ(dlg->edtContrato_Numero->Text(), QStringLiteral("123"));
    EXPECT_EQ(dlg->edtContrato_id->Text(), QStringLiteral("701"));
    EXPECT_EQ(dlg->edtEmpresaNome->Text(), QStringLiteral("Viação Teste Ltda."));
}

// Covers what leaving the validity field does to its text: a lone day is completed with the
// current month and year, so "1" becomes the first of this month, while a text that makes no date
// stays.
TEST_F(TelasTarifaTest, ADataDeVigenciaDigitadaEAVaziaComADeHoje)
{
    TFRelTarifaDlg* dlg = AbrirRelTarifaDlg(rtTarifa);
    // The newest validity is offered, but with nothing typed the dialog starts at today.
    digitar(dlg->edtLinha_Codigo, QStringLiteral("00010"));
    EXPECT_EQ(dlg->cbxDataVigencia->Items().value(0), QStringLiteral("01/01/2025"));
    EXPECT_EQ(dlg->cbxDataVigencia->Text(), DateToStr(TDateTime::today()));
    dlg->cbxDataVigencia->setText(QStringLiteral("1"));
    dlg->cbxDataVigenciaExit();
    const QDate hoje = QDate::currentDate();
    EXPECT_EQ(dlg->cbxDataVigencia->Text(), DateToStr(TDateTime::fromDate(hoje.year(), hoje.month(), 1)));
    // A typed date survives the list's refill for another line of the authority.
    dlg->cbxDataVigencia->setText(QStringLiteral("15/05/2024"));
    // Called directly to refill the list; the refill may change the items offered but not the text
    // already in the box.
    dlg->CarregarVigencias();
    EXPECT_EQ(dlg->cbxDataVigencia->Text(), QStringLiteral("15/05/2024"));
    dlg->cbxDataVigencia->setText(QStringLiteral("31/02"));
    dlg->cbxDataVigenciaExit();
    EXPECT_EQ(dlg->cbxDataVigencia->Text(), QStringLiteral("31/02")) << "no date: left as typed";
}

TEST_F(TelasTarifaTest, CadaRelatorioImpressoComOsSeusParametros)
{
    AplicarLayoutsDaDemo();
    // Kept outside the lambdas and captured by reference: `abrir` closes the previous dialog and
    // replaces it, and `imprimir` then prints from whichever is current.
    TFRelTarifaDlg* dlg = nullptr;
    const auto abrir = [&](TTipoRelTarifa tipo, const char* tipoVeiculo) {
        if (dlg)
            dlg->Close();
        dlg = AbrirRelTarifaDlg(tipo);
        digitar(dlg->edtLinha_Codigo, QStringLiteral("00010"));
        digitar(dlg->edtTipoVeiculo_Id, QString::fromLatin1(tipoVeiculo));
        dlg->cbxDataVigencia->setText(QStringLiteral("01/03/2024"));
    };
    const auto imprimir = [&] { dlg->AssistenteFinishButtonClick(); };

    abrir(rtTarifa, "1");
    QString t = ImprimirEmArquivo(66, imprimir, QStringLiteral("r66"));
    EXPECT_TRUE(t.contains(QStringLiteral("Linha 00010 - Rodovi")) && t.contains(QStringLiteral("Convencional - ida")))
        << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("32,50")) && t.contains(QStringLiteral("45,00"))) << t.toStdString();
    // A section given keeps its itineraries only.
    digitar(dlg->edtSeccFinal_Codigo, QStringLiteral("0004"));
    t = ImprimirEmArquivo(66, imprimir, QStringLiteral("r66b"));
    // The same dialog is printed again with a final section added. Finding 32,50 without 45,00
    // shows that the section reached the query and not merely the screen.
    EXPECT_TRUE(t.contains(QStringLiteral("32,50")) && !t.contains(QStringLiteral("45,00"))) << t.toStdString();

    abrir(rtTarifaAgencia, "1");
    t = ImprimirEmArquivo(65, imprimir, QStringLiteral("r65"));
    // In these patterns a blank followed by + matches one or more blanks, so column widths may
    // change freely. The figures must stand side by side and add up: 45.00 + 7.00 = 52.00.
    EXPECT_TRUE(t.contains(QRegularExpression(QStringLiteral("45,00 +7,00 +52,00")))) << t.toStdString();

    abrir(rtTarifaTurismo, "1");
    digitar(dlg->edtContrato_Numero, QStringLiteral("123"));
    t = ImprimirEmArquivo(62, imprimir, QStringLiteral("r62"));
    EXPECT_TRUE(t.contains(QStringLiteral("Contrato 123 - Maria Souza")) && t.contains(QStringLiteral("45,00")))
        << t.toStdString();

    // The manual fare of 57.05 is 5.65 % above the computed 54.00: cancelled, the question prints
    // every manual fare; 10 % leaves it out.
    abrir(rtTarifaManualResumo, "2");
    // Builds the handler for the question asked before the print dialog. A null value closes the
    // question unanswered; any other is typed in and confirmed.
    const auto responder = [](const char* valor) {
        return [valor](QWidget* w) {
            auto* d = qobject_cast<QDialog*>(w);
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->windowTitle(), QStringLiteral("Tarifas com diferenças maiores que:"));
            if (!valor) {
                closeIfOpen(*d);
                return;
            }
            d->findChild<TKyEdit*>()->setText(QString::fromLatin1(valor));
            d->findChild<QPushButton*>(QStringLiteral("BtnOk"))->click();
        };
    };
    t = ImprimirEmArquivo(79, imprimir, QStringLiteral("r79"), responder(nullptr));
    // Traced: 57.05 - 54.00 = 3.05, and 3.05 / 54.00 = 5.648 %, printed as 5,65. A limit of 10
    // therefore leaves the row out and a limit of 5 keeps it, as the next two prints check.
    EXPECT_TRUE(t.contains(QRegularExpression(QStringLiteral("57,05 +54,00 +5,65")))) << t.toStdString();
    EXPECT_EQ(ImprimirEmArquivo(79, imprimir, QStringLiteral("r79b"), responder("10"), true),
              QStringLiteral("Relatório cancelado ou a consulta não retornou dados!"));
    t = ImprimirEmArquivo(79, imprimir, QStringLiteral("r79c"), responder("5"));
    EXPECT_TRUE(t.contains(QStringLiteral("57,05")));

    abrir(rtTarifaManualCompleto, "2");
    t = ImprimirEmArquivo(67, imprimir, QStringLiteral("r67"));
    EXPECT_TRUE(t.contains(QRegularExpression(QStringLiteral("57,05 +60,00")))) << t.toStdString();
}

// ---- The synthetic and analytic list

TEST_F(TelasTarifaTest, AListaSinteticaEAnaliticaValidaCarregaEImprime)
{
    AplicarLayoutsDaDemo();
    TFRelTarifa* form = ExibirRelTarifa();
    EXPECT_EQ(ExibirRelTarifa(), form) << "one instance";
    EXPECT_EQ(form->edtDataVenda->Date(), TDateTime::today());
    // Tries to leave the parameters page and gives the refusal's text, or an empty string once the
    // page has changed.
    const auto avancar = [&] { return erroDe([&] { form->Assistente->selectNextPage(); }); };
    EXPECT_EQ(avancar(), QStringLiteral("O campo 'Linha' não pode ficar em branco."));
    digitar(form->edtLinha_Codigo, QStringLiteral("99999"));
    // On this form an unknown line is refused when advancing, not while typing; the computed
    // table's form refuses it as soon as it is typed.
    EXPECT_EQ(avancar(), QStringLiteral("Linha não cadastrada ou indisponível: 99999"));
    digitar(form->edtLinha_Codigo, QStringLiteral("10"));
    EXPECT_EQ(form->edtPoderConcedente_Id->Text(), QStringLiteral("1"));
    form->edtDataVenda->setDate(TDateTime());
    EXPECT_EQ(avancar(), QStringLiteral("O campo 'Data da venda' não pode ficar em branco."));
    form->edtDataVenda->setDate(TDateTime::fromDate(2024, 3, 1));
    EXPECT_EQ(avancar(), QStringLiteral("O campo 'Tipo de veículo' não pode ficar em branco."));
    exec({QStringLiteral("INSERT INTO TipoVeiculo (Id, CategoriaZVD, Descricao_Empresa) VALUES (3, '03', 'Leito')")});
    digitar(form->edtTipoVeiculo_Id, QStringLiteral("3"));
    EXPECT_EQ(avancar(), QStringLiteral("Tipo de veículo não cadastrado ou indisponível: 3"))
        << "no prefix on the line";
    EXPECT_EQ(form->Assistente->activePage(), form->pagMestre);

    digitar(form->edtTipoVeiculo_Id, QStringLiteral("1"));
    EXPECT_EQ(form->edtTipoVeiculo_Descricao->Text(), QStringLiteral("Convencional"));
    EXPECT_EQ(avancar(), QString());
    EXPECT_EQ(form->Assistente->activePage(), form->pagRelatorio);
    EXPECT_EQ(form->cdsTarifa->RecordCount(), 2);
    // On the result page the wizard's Start and Last buttons serve as the two print buttons, which
    // is why the prints below click them.
    EXPECT_EQ(form->Assistente->button(K::Start)->text(), QStringLiteral("Relatório sintético"));
    EXPECT_EQ(form->Assistente->button(K::Last)->text(), QStringLiteral("Relatório analítico"));

    // The analytic report stays on the result; the synthetic one goes back to the parameters.
    QString t = ImprimirEmArquivo(
        135, [&] { form->Assistente->clickButton(K::Last); }, QStringLiteral("r135"));
    // The row's figures agree with each other: 45.00 + 5.00 + 2.50 + 7.50 = 60.00, less 12.50 and
    // 0.00 gives 47.50, which is 5.56 % above 45.00.
    EXPECT_TRUE(
        t.contains(QRegularExpression(QStringLiteral("45,00 +5,00 +2,50 +7,50 +60,00 +12,50 +0,00 +47,50 +5,56"))))
        << t.toStdString();
    EXPECT_EQ(form->Assistente->activePage(), form->pagRelatorio);
    t = ImprimirEmArquivo(
        134, [&] { form->Assistente->clickButton(K::Start); }, QStringLiteral("r134"));
    // Here 75.10 exceeds 45.00 by 30.10, and 30.10 / 45.00 = 66.89 %.
    EXPECT_TRUE(t.contains(QRegularExpression(QStringLiteral("400,0 +45,00 +75,10 +66,89")))) << t.toStdString();
    EXPECT_EQ(form->Assistente->activePage(), form->pagMestre);
    EXPECT_EQ(form->cdsTarifa->RecordCount(), 2) << "the rows stay until the next load";
}

// ---- The computed table

// The visible fare fields and the kilometres, by query type, direction and unticked options.
TEST_F(TelasTarifaTest, AsColunasDoTipoDoSentidoEDasOpcoes)
{
    TFConsTabelaTarifa* form = ExibirConsTabelaTarifa();
    EXPECT_EQ(form->edtDataOperacao->Date(), TDateTime::today());
    // `tipo` and `sentido` are used as item indexes of the two combo boxes, so the order of the
    // items must match the values of the enums.
    struct Caso {
        int tipo, sentido;
        std::vector<TKyCheckBox*> desmarcados;
        const char* habilitadas; // "Diferença", then the five agency options, 1 or 0
        // Field names in the dataset's order, parted by single blanks. Descricao is left out of
        // the list.
        const char* visiveis;
    };
    // A single direction fills the _Ida columns even when it is the return trip, as the stVolta
    // case shows; the _Volta columns appear only with stAmbos. Unticking the total in the last
    // case hides the subtotal as well.
    const Caso casos[] = {
        {tcComparativo, stIda, {}, "1|00000", "KmTotal TarifaCalc_Ida TarifaLiquida_Ida DifPercentual_Ida"},
        {tcComparativo,
         stAmbos,
         {form->chkDiferencaTarifa, form->chkKilometragem},
         "1|00000",
         "TarifaCalc_Ida TarifaLiquida_Ida TarifaCalc_Volta TarifaLiquida_Volta"},
        {tcAgencia,
         stVolta,
         {form->chkSeguro},
         "0|11111",
         "KmTotal Tarifa_Ida TaxaEmbarque_Ida Adicional_Ida SubTotal_Ida DescontoRecurso_Ida DescontoEfetivo_Ida "
         "Total_Ida"},
        // No add-on ticked: no subtotal; no resources: no resource discount.
        {tcAgencia,
         stIda,
         {form->chkTaxaEmbarque, form->chkSeguro, form->chkAdicionais, form->chkItinerarioRecurso},
         "0|11111",
         "KmTotal Tarifa_Ida DescontoEfetivo_Ida Total_Ida"},
        {tcAmbos,
         stAmbos,
         {form->chkTotal},
         "1|11111",
         "KmTotal TarifaCalc_Ida TarifaLiquida_Ida DifPercentual_Ida Tarifa_Ida TaxaEmbarque_Ida Seguro_Ida "
         "Adicional_Ida "
         "DescontoRecurso_Ida DescontoEfetivo_Ida TarifaCalc_Volta TarifaLiquida_Volta DifPercentual_Volta "
         "Tarifa_Volta "
         "TaxaEmbarque_Volta Seguro_Volta Adicional_Volta DescontoRecurso_Volta DescontoEfetivo_Volta"},
    };
    digitar(form->edtLinha_Codigo, QStringLiteral("00010"));
    form->edtDataOperacao->setDate(TDateTime::fromDate(2024, 3, 1));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.visiveis);
        // One form serves all the cases, so every box is ticked again first to undo what the
        // previous case unticked.
        for (QCheckBox* cb : form->grbCampos->findChildren<QCheckBox*>())
            cb->setChecked(true);
        for (TKyCheckBox* cb : c.desmarcados)
            cb->setChecked(false);
        form->cbxTipoConsulta->setItemIndex(c.tipo);
        // Called by hand after the index is set, so that the options are enabled or disabled for
        // the new query type before they are read below.
        form->cbxTipoConsultaChange();
        form->cbxSentido->setItemIndex(c.sentido);
        QString habilitadas = form->chkDiferencaTarifa->isEnabled() ? QStringLiteral("1|") : QStringLiteral("0|");
        for (TKyCheckBox* cb :
             {form->chkTaxaEmbarque, form->chkSeguro, form->chkAdicionais, form->chkDescontoEfetivo, form->chkTotal})
            habilitadas += cb->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        EXPECT_EQ(habilitadas, QString::fromLatin1(c.habilitadas));
        EXPECT_TRUE(form->chkKilometragem->isEnabled() && form->chkItinerarioRecurso->isEnabled());
        digitar(form->edtTipoVeiculo_Id, QStringLiteral("1"));
        // Fatal, because without a loaded result the column checks below would only add misleading
        // failures.
        ASSERT_EQ(erroDe([&] { form->Assistente->selectNextPage(); }), QString());
        QStringList visiveis;
        for (int i = 0; i < form->cdsResultado->FieldCount(); ++i) {
            const Field& f = form->cdsResultado->FieldAt(i);
            if (f.Visible() && f.FieldName() != QLatin1String("Descricao"))
                visiveis << f.FieldName();
        }
        EXPECT_EQ(visiveis.join(QLatin1Char(' ')), QString::fromLatin1(c.visiveis));
        // The extra column is Descricao: four names in the first case make five grid columns.
        EXPECT_EQ(form->grdResultado->dataSetModel()->columnCount(), visiveis.size() + 1) << "the grid follows";
        form->Assistente->selectPriorPage();
    }
}

TEST_F(TelasTarifaTest, ATabelaExigeLinhaDataETipoERecusaALinhaDesconhecida)
{
    TFConsTabelaTarifa* form = ExibirConsTabelaTarifa();
    const auto avancar = [&] { return erroDe([&] { form->Assistente->selectNextPage(); }); };
    EXPECT_EQ(avancar(), QStringLiteral("O campo 'Linha' não pode ficar em branco."));
    EXPECT_EQ(erroDe([&] { digitar(form->edtLinha_Codigo, QStringLiteral("99999")); }),
              QStringLiteral("Linha não cadastrada ou indisponível: 99999"));
    digitar(form->edtLinha_Codigo, QStringLiteral("00010"));
    form->edtDataOperacao->setDate(TDateTime());
    EXPECT_EQ(avancar(), QStringLiteral("O campo 'Data operação' não pode ficar em branco."));
    form->edtDataOperacao->setDate(TDateTime::fromDate(2024, 3, 1));
    digitar(form->edtTipoVeiculo_Id, QStringLiteral("2"));
    EXPECT_EQ(form->edtTipoVeiculo_Descricao->Text(), QStringLiteral("Executivo"));
    digitar(form->edtLinha_Codigo, QStringLiteral("00020"));
    EXPECT_EQ(form->edtTipoVeiculo_Id->Text(), QString()) << "a line looked up clears the vehicle type";
    digitar(form->edtLinha_Codigo, QStringLiteral("00010"));
    EXPECT_EQ(avancar(), QStringLiteral("O campo 'Tipo de veículo' não pode ficar em branco."));
    digitar(form->edtTipoVeiculo_Id, QStringLiteral("1"));
    EXPECT_EQ(avancar(), QString());
    EXPECT_EQ(form->cdsResultado->RecordCount(), 3);
    form->cdsResultado->First();
    EXPECT_EQ(erroDe([&] { form->cdsResultado->Edit(); }), QStringLiteral("<abort>")) << "the rows are not edited";
}

// A plain TEST with no fixture: the style depends only on the three arguments, so neither a form
// nor the database is needed.
TEST(ConsTabelaTarifa, OEstiloDasCelulas)
{
    const QColor azul(0, 0, 255), verde(0, 128, 0);
    struct Caso {
        bool quebra;
        const char* campo;
        TSentidoTabela sentido;
        bool negrito;
        QColor cor;
    };
    // Break rows are bold. Fare columns are blue for the outward trip and green for the return, so
    // Tarifa_Ida turns green under stVolta, where it holds the return fare. An invalid QColor
    // means that no colour is set, as for Tarifa_Volta under stIda.
    const Caso casos[] = {
        {true, "Descricao", stIda, true, QColor()},      {false, "Descricao", stAmbos, false, QColor()},
        {false, "Tarifa_Ida", stIda, false, azul},       {false, "Total_Ida", stAmbos, false, azul},
        {false, "Tarifa_Ida", stVolta, false, verde},    {false, "Tarifa_Volta", stAmbos, false, verde},
        {false, "Tarifa_Volta", stIda, false, QColor()}, {true, "KmTotal", stVolta, true, QColor()},
    };
    for (const Caso& c : casos) {
        const TEstiloCelulaTabela e = EstiloCelulaTabela(c.quebra, QString::fromLatin1(c.campo), c.sentido);
        EXPECT_EQ(e.Negrito, c.negrito) << c.campo;
        EXPECT_EQ(e.Cor, c.cor) << c.campo << " " << c.sentido;
    }
}

} // namespace
