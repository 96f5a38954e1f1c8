// The agency reports form offscreen: its pages and defaults, the RMD page's types and RMD edits
// following the agency typed, the cash closing refused on its fields in order, stopped by a form
// still in the agent's hands unless the right is held, and its preview once it runs; the
// protocol, RMD and ticket file pages driven through their buttons.

#include "KyDB.h"
#include "KyGuiTest.h"
#include "KySessionInfo.h"
#include "KyStdCtrls.h"
#include "KywwDBDateTimePicker.h"
#include "uMsgDadosDlg.h"
#include "uRelAgencia.h"

#include "relatorios_apoio.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <memory>

namespace relatoriosTelas {

using namespace relatoriosApoio;

// Drives the agency reports form offscreen: a test fills a page's fields, then calls the finish
// handler directly. Refusals come back as text through kyforms::Erro. Message lists, previews and
// folder dialogs run modally inside that call, so their answer has to be armed with whenModal or
// FecharProxima beforehand. What was printed is read from the text of Trabalho(). Session values,
// rights and database rows reach the form from outside its fields, so SetUp puts them in place
// before each test, and the form is built for 3 May 2030 so that its default periods don't move
// with the clock.
class RelatoriosTelas : public ::testing::Test {
protected:
    // The data module is released once for the suite, after the last test; SetUp asks for it again
    // before each one.
    static void TearDownTestSuite() { kyforms::LiberarDmDeTeste(); }
    void SetUp() override
    {
        Base();
        kyforms::DmDeTeste();
        GetSession().SetAsString(QStringLiteral("Usuario_Id"), QStringLiteral("1"));
        // The same code is expected as the starting agency of the protocol and RMD pages in
        // PaginasEPadroes.
        GetSession().SetAsString(QStringLiteral("Seccionamento_Codigo"), QStringLiteral("0901"));
        // These three rights are given a known value for each test because tests flip them: the
        // sector one in FechamentoRecusadoNaOrdem, the list one in PaginasEPadroes and the closing
        // one in FormularioPendenteDetemOFechamento.
        kyforms::Direito("actNaoRestringirSetor", true);
        kyforms::Direito("actRmdListaPasTmp", true);
        kyforms::Direito("actImprimirFechamentoSemRemessa", false);
        Exec(QStringLiteral("INSERT INTO Parametro (Nome, Valor, Descricao) VALUES ('NomeEmpresaSistema', 'VIAÇÃO ZZ',"
                            " 'Empresa')"));
        // One type without an agency and one each for 0902 and 0903. The NULL one is offered
        // whatever the agency, so 0902 lists 0001 and 0002, while an unknown code lists 0001
        // alone.
        Exec(QStringLiteral("INSERT INTO RoDaz.MZVDA18 (cCodAg, cDescri, cAgenci) VALUES ('0001', 'GUICHÊ', NULL),"
                            " ('0002', 'POSTO', '0902'), ('0003', 'OUTRA', '0903')"));
    }
    // Form() creates its window without an owner and the tests leave it alone, so the forms are
    // released here.
    void TearDown() override { kyforms::LiberarForms(); }

    // Builds and shows the form as if today were 3 May 2030, which makes the default periods fall
    // on the day before, 2 May. Pending events are processed before it returns, so a test starts
    // from a settled window.
    static TFRelAgencia* Form()
    {
        auto* f = new TFRelAgencia(nullptr, TDateTime::fromDate(2030, 5, 3));
        f->setWindowFlag(Qt::Window, true);
        f->EnsureFormInitialized();
        f->show();
        kyforms::Processar();
        return f;
    }

    // Agency 0901's printed form of model 13, series A, number Numero, used by agent one.
    static void FormularioUsado(int Numero)
    {
        // The catalogue rows use fixed ids and INSERT IGNORE, so a second call in one test finds
        // them already there and goes on to add its own number.
        Exec(QStringLiteral("INSERT IGNORE INTO ModeloImpresso (Id, Codigo) VALUES (1, '13')"));
        Exec(QStringLiteral("INSERT IGNORE INTO SerieImpresso (Id, Codigo) VALUES (1, 'A')"));
        Exec(QStringLiteral(
            "INSERT IGNORE INTO Produto (Id, Codigo, Descricao, Pessoa_Id_Empresa) VALUES (1, 'P1', 'BILHETE', 91)"));
        Exec(QStringLiteral("INSERT IGNORE INTO ProdutoImpresso (Produto_Id, ModeloImpresso_Id, SerieImpresso_Id,"
                            " Tipo, SubTipo) VALUES (1, 1, 1, 'Passagem', '')"));
        // Used, neither cancelled nor in transit, and still assigned to employee 95: this is the
        // state that the closing and the RMD stop on.
        Exec(QStringLiteral("INSERT INTO ProdutoIndividual (Produto_Id, Numero, Seccionamento_Id,"
                            " Pessoa_Id_Funcionario, Utilizado, Cancelado, EmTransito) VALUES (1, %1, 91, 95, 1, 0, 0)")
                 .arg(Numero));
    }

    // The title of the next modal window, closed at once.
    static std::shared_ptr<QString> FecharProxima()
    {
        // The title is shared between the caller and the handler because the handler runs after
        // this function has returned. It stays empty if no window opens.
        auto titulo = std::make_shared<QString>();
        whenModal([titulo](QWidget* w) {
            *titulo = w->windowTitle();
            w->close();
        });
        return titulo;
    }

    // Fills the closing page with agency 0901, employee 000950 and the single day of 2 May,
    // without running it. The codes are typed short on purpose: the form pads the agency to four
    // digits and the employee to six, as the refusal messages show.
    static void Fechamento(TFRelAgencia* f)
    {
        f->edtFechaCaixa_AgenciaCodigo->setText(QStringLiteral("901"));
        f->edtFechaCaixa_OperadorCodigo->setText(QStringLiteral("950"));
        f->edtFechaCaixa_DataVendaInicial->setDate(TDateTime::fromDate(2030, 5, 2));
        f->edtFechaCaixa_DataVendaFinal->setDate(TDateTime::fromDate(2030, 5, 2));
    }
};

// Checks the state of a form nobody has touched: titles, pages that start disabled, default dates
// and codes, and the controls that depend on a right or on the agency.
TEST_F(RelatoriosTelas, PaginasEPadroes)
{
    TFRelAgencia* f = Form();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Relatórios de agência"));
    EXPECT_EQ(f->pagMestre->title(), QStringLiteral("Fechamento de caixa"));
    EXPECT_EQ(f->pagPPR->subtitle(), QStringLiteral("Relatório de protocolo de passagem requisitada"));
    EXPECT_FALSE(f->pagRMD->isPageEnabled());
    EXPECT_FALSE(f->pagGeradorTxt->isPageEnabled());
    // The closing has no default date, unlike the other pages; the blank date refused in
    // FechamentoRecusadoNaOrdem relies on this.
    EXPECT_TRUE(f->edtFechaCaixa_DataVendaInicial->Date().isZero());
    EXPECT_EQ(f->edtPPR_AgenciaCodigo->Text(), QStringLiteral("0901"));
    EXPECT_EQ(f->edtRmd_AgenciaCodigo->Text(), QStringLiteral("0901"));
    // Compared by date part, so a time of day carried by the picker would not matter. The expected
    // day is the one before the form's date.
    for (TKywwDBDateTimePicker* d : {f->edtPPR_DataVendaInicial, f->edtRmd_DataFinal, f->edtDataInicial})
        EXPECT_EQ(d->Date().datePart(), TDateTime::fromDate(2030, 5, 2));
    EXPECT_TRUE(f->chkEstadual->isChecked() && f->chkFederal->isChecked() && f->chkRmd_Municipal->isChecked());
    EXPECT_EQ(f->edtRmd_ValorContabil->AsInteger(), 100);
    // isHidden reports an explicit hide and not a parent that is off screen, so it can be asked
    // about a control on a page that is not on display.
    EXPECT_FALSE(f->chkRmd_ListaPasTmp->isHidden());
    // The RMD's own fields stay hidden as long as the agency is not registered with CadRMD = 1.
    EXPECT_TRUE(f->edtRmd_Modelo->isHidden());
    EXPECT_EQ(f->Assistente->button(TKyJvWizardButtonKind::Finish)->text(), QStringLiteral("&Imprimir"));

    // The right is withdrawn before a second form is built. That form is neither initialized nor
    // shown, so the hiding has to come from its constructor.
    kyforms::Direito("actRmdListaPasTmp", false);
    TFRelAgencia* sem = new TFRelAgencia(nullptr, TDateTime::fromDate(2030, 5, 3));
    EXPECT_TRUE(sem->chkRmd_ListaPasTmp->isHidden());
    delete sem;
}

// The types of the agency and those of no agency, checked; a typed character empties them; an
// agency registered for RMD shows the RMD's model, series and number.
TEST_F(RelatoriosTelas, TiposECamposDoRmd)
{
    // Registers 0902 before its code is validated, since validation decides whether the RMD's
    // fields appear.
    Exec(QStringLiteral("UPDATE Seccionamento SET CadRMD = 1 WHERE Codigo = '0902'"));
    TFRelAgencia* f = Form();
    f->edtRmd_AgenciaCodigo->setText(QStringLiteral("902"));
    // setText alone doesn't look the code up; Validate does what leaving the field would, padding
    // 902 to 0902 and then loading the name and the types.
    f->edtRmd_AgenciaCodigo->Validate();
    EXPECT_EQ(f->edtRmd_AgenciaNome->Text(), QStringLiteral("POSTO B"));
    // Type 0003 belongs to agency 0903 and is left out; what is listed comes already checked.
    EXPECT_EQ(f->chkRmd_Tipo->CheckedItems(),
              (QStringList{QStringLiteral("0001 - GUICHÊ"), QStringLiteral("0002 - POSTO")}));
    EXPECT_FALSE(f->edtRmd_Modelo->isHidden());
    f->mniDesmarcarTodos->trigger();
    EXPECT_TRUE(f->chkRmd_Tipo->CheckedItems().isEmpty());
    f->mniMarcarTodos->trigger();
    EXPECT_EQ(f->chkRmd_Tipo->CheckedItems().size(), 2);
    // No Validate here: the change of text by itself has to empty the list, so that types of the
    // former agency can't stay beside a new code.
    f->edtRmd_AgenciaCodigo->setText(QStringLiteral("090"));
    EXPECT_EQ(f->chkRmd_Tipo->Count(), 0);
    f->edtRmd_AgenciaCodigo->setText(QStringLiteral("9999"));
    f->edtRmd_AgenciaCodigo->Validate();
    // An unknown agency hides the fields that 0902 had shown and keeps the one type that has no
    // agency.
    EXPECT_TRUE(f->edtRmd_Modelo->isHidden());
    EXPECT_EQ(f->chkRmd_Tipo->CheckedItems(), QStringList{QStringLiteral("0001 - GUICHÊ")});
}

// Each step corrects just the field refused before it, so the next message shows which check comes
// second and third: agency, employee, first date.
TEST_F(RelatoriosTelas, FechamentoRecusadoNaOrdem)
{
    TFRelAgencia* f = Form();
    // The message ends after the colon because the agency field is still blank and there is no
    // code to quote.
    EXPECT_EQ(kyforms::Erro([&] { f->pagMestreFinishButtonClick(); }),
              QStringLiteral("Seccionamento não cadastrado ou indisponível: "));
    f->edtFechaCaixa_AgenciaCodigo->setText(QStringLiteral("901"));
    f->edtFechaCaixa_OperadorCodigo->setText(QStringLiteral("1"));
    EXPECT_EQ(kyforms::Erro([&] { f->pagMestreFinishButtonClick(); }),
              QStringLiteral("Funcionário não cadastrado ou indisponível: 000001"));
    f->edtFechaCaixa_OperadorCodigo->setText(QStringLiteral("950"));
    EXPECT_EQ(kyforms::Erro([&] { f->pagMestreFinishButtonClick(); }),
              QStringLiteral("O campo 'Data da venda inicial' não pode ficar em branco."));
    // Outside the user's sectors the agency is unknown.
    kyforms::Direito("actNaoRestringirSetor", false);
    // The user now belongs to sector 93 while agency 0901 has id 91. The form was built before
    // this change, so the check must read the right and the session later than that.
    GetSession().SetAsString(QStringLiteral("Seccionamento_Id"), QStringLiteral("93"));
    Fechamento(f);
    EXPECT_EQ(kyforms::Erro([&] { f->pagMestreFinishButtonClick(); }),
              QStringLiteral("Seccionamento não cadastrado ou indisponível: 0901"));
}

// A form of the agent's ticket still in the agent's hands stops the closing with its range; with
// the right the sheet is laid out and previewed.
TEST_F(RelatoriosTelas, FormularioPendenteDetemOFechamento)
{
    // The default ticket has number 0000000100, the same as the form registered on the next line;
    // the pair is what makes the closing stop.
    Passagem({});
    FormularioUsado(100);
    TFRelAgencia* f = Form();
    Fechamento(f);
    QString mensagem, faixa;
    bool previa = false;
    // The handler tells the two possible windows apart: the message list has its text and first
    // range copied, and anything else counts as a preview. The locals taken by reference outlive
    // it, since the window runs inside the finish call.
    whenModal([&](QWidget* w) {
        if (auto* d = qobject_cast<TFMsgDadosDlg*>(w)) {
            mensagem = d->Msg();
            DataSet* ds = d->DataSource->DataSet();
            faixa = ds->FieldByName(QStringLiteral("Produto_Codigo")).AsString() + QLatin1Char(' ')
                    + ds->FieldByName(QStringLiteral("NumeroInicial")).AsString();
        } else
            previa = true;
        // Both kinds of window must be closed, or the modal call would never return to the test.
        w->close();
    });
    // The list has already told the user why, so the closing ends with EAbort instead of another
    // message.
    EXPECT_THROW(f->pagMestreFinishButtonClick(), EAbort);
    EXPECT_TRUE(mensagem.startsWith(QStringLiteral("Os itens relacionados abaixo estão em poder do agente")));
    // The product code and the first number of the range, which here starts and ends at form 100.
    EXPECT_EQ(faixa, QStringLiteral("P1 100"));
    EXPECT_FALSE(previa);

    // The same form goes on with its fields untouched, so the right alone turns the refusal into a
    // preview.
    kyforms::Direito("actImprimirFechamentoSemRemessa", true);
    QString titulo;
    whenModal([&](QWidget* w) {
        titulo = w->windowTitle();
        w->close();
    });
    f->pagMestreFinishButtonClick();
    EXPECT_EQ(titulo, QStringLiteral("Visualização da Impressão"));
    EXPECT_TRUE(QString::fromLatin1(Texto(f->Trabalho())).contains(QStringLiteral("ACERTO DO MOVIMENTO DE CAIXA")));
}

// The protocol page refused on its fields in order, then previewing the requisitioned tickets of
// the period with their total.
TEST_F(RelatoriosTelas, ProtocoloPeloBotao)
{
    // ANA and BETO hold tickets of type 02, the requisitioned ones. CAIO keeps the default type
    // and is there to be left out, though his ticket falls in the same period.
    Passagem({{"TipoBilh", "'02'"}, {"NomePass", "'ANA'"}});
    Passagem({{"TipoBilh", "'02'"}, {"Bilhete", "'0000000101'"}, {"NomePass", "'BETO'"}, {"TipLin", "'3'"}});
    Passagem({{"Bilhete", "'0000000102'"}, {"NomePass", "'CAIO'"}});
    TFRelAgencia* f = Form();
    EXPECT_EQ(kyforms::Erro([&] { f->pagPPRFinishButtonClick(); }),
              QStringLiteral("Empresa não cadastrada ou indisponível: "));
    // Typed short; the printed header shows it padded to five digits, 00091.
    f->edtPPR_EmpresaCodigo->setText(QStringLiteral("91"));
    f->edtPPR_AgenciaCodigo->setText(QStringLiteral("9999"));
    EXPECT_EQ(kyforms::Erro([&] { f->pagPPRFinishButtonClick(); }),
              QStringLiteral("Seccionamento não cadastrado ou indisponível: 9999"));
    f->edtPPR_AgenciaCodigo->setText(QStringLiteral("901"));
    // The last date keeps its default of 2 May, so a start on 3 May turns the period round.
    f->edtPPR_DataVendaInicial->setDate(TDateTime::fromDate(2030, 5, 3));
    EXPECT_EQ(kyforms::Erro([&] { f->pagPPRFinishButtonClick(); }), QStringLiteral("Período inválido."));
    // From 1 May to the default 2 May, the period printed in the header.
    f->edtPPR_DataVendaInicial->setDate(TDateTime::fromDate(2030, 5, 1));
    // Armed before the call because the preview opens and has to be closed within it.
    const auto titulo = FecharProxima();
    f->pagPPRFinishButtonClick();
    EXPECT_EQ(*titulo, QStringLiteral("Visualização da Impressão"));
    const QString t = QString::fromLatin1(Texto(f->Trabalho()));
    EXPECT_TRUE(t.contains(QStringLiteral("Empresa: 00091 Agencia: 0901 - AGENCIA A"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Periodo: 01/05/2030 ate 02/05/2030"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("ANA")) && t.contains(QStringLiteral("BETO"))) << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("CAIO"))) << t.toStdString();
    // The expression allows any run of spaces before the amount, so the check doesn't depend on
    // the width of the column.
    EXPECT_TRUE(t.contains(QRegularExpression(QStringLiteral("T O T A L -- > +109,00")))) << t.toStdString();
}

// The RMD page of an agency registered for RMD: its blank RMD number and no line type refused, a
// form of the day before not yet checked stopping it with nothing stamped nor logged; with the
// right the day's tickets stamped, the run logged and the summary previewed.
TEST_F(RelatoriosTelas, RmdPeloBotao)
{
    Exec(QStringLiteral("UPDATE Seccionamento SET CadRMD = 1 WHERE Codigo = '0901'"));
    // Two tickets of 2 May, 100 and 101, make up the day's RMD. The third, 112, was sold on 1 May
    // and its used form is the one still held by the agent.
    Passagem({});
    Passagem({{"Bilhete", "'0000000101'"}});
    Passagem({{"Bilhete", "'0000000112'"}, {"Venda", "'2030-05-01'"}});
    FormularioUsado(112);
    // SetUp doesn't touch this right, so the test sets it itself before relying on the refusal.
    kyforms::Direito("actImprimirRmdSemRemessa", false);
    TFRelAgencia* f = Form();
    f->edtRmd_EmpresaCodigo->setText(QStringLiteral("91"));
    f->edtRmd_AgenciaCodigo->setText(QStringLiteral("901"));
    f->edtRmd_AgenciaCodigo->Validate();
    // The steps below type into these fields, so there is no point in going on if they were not
    // shown.
    ASSERT_FALSE(f->edtRmd_Modelo->isHidden());
    EXPECT_EQ(f->chkRmd_Tipo->CheckedItems(), QStringList{QStringLiteral("0001 - GUICHÊ")});
    EXPECT_EQ(kyforms::Erro([&] { f->pagRMDFinishButtonClick(); }),
              QStringLiteral("O campo 'Modelo RMD' não pode ficar em branco."));
    f->edtRmd_Modelo->setText(QStringLiteral("RMD"));
    f->edtRmd_Serie->setText(QStringLiteral("U"));
    f->edtRmd_Numero->setText(QStringLiteral("000777"));
    // With all three kinds of line cleared the report would have nothing to select. The model is
    // checked first, which is why it was filled in before this.
    for (TKyCheckBox* c : {f->chkRmd_Municipal, f->chkRmd_Estadual, f->chkRmd_Federal})
        c->setChecked(false);
    EXPECT_EQ(kyforms::Erro([&] { f->pagRMDFinishButtonClick(); }),
              QStringLiteral("Valor inválido no campo 'Tipo da linha'"));
    f->chkRmd_Estadual->setChecked(true);

    QString mensagem;
    whenModal([&](QWidget* w) {
        if (auto* d = qobject_cast<TFMsgDadosDlg*>(w))
            mensagem = d->Msg();
        w->close();
    });
    // Erro gives "(abort)" for a silent abort; the explanation was the list window caught above.
    EXPECT_EQ(kyforms::Erro([&] { f->pagRMDFinishButtonClick(); }), QStringLiteral("(abort)"));
    EXPECT_FALSE(mensagem.isEmpty());
    // The pending forms are checked before anything is written: no ticket has an RMD number yet
    // and the log is empty.
    EXPECT_EQ(kyforms::Contar(QStringLiteral("SELECT COUNT(*) FROM RoDaz.MVDQA50 WHERE NumRmd IS NOT NULL")), 0);
    EXPECT_EQ(kyforms::Contar(QStringLiteral("SELECT COUNT(*) FROM LogSistema")), 0);

    kyforms::Direito("actImprimirRmdSemRemessa", true);
    const auto titulo = FecharProxima();
    f->pagRMDFinishButtonClick();
    EXPECT_EQ(*titulo, QStringLiteral("Visualização da Impressão"));
    // Tickets 100 and 101 carry the model, series and number typed on the page. Ticket 112 is
    // missing from the result because it was sold the day before.
    EXPECT_EQ(kyforms::Lista(QStringLiteral("SELECT CONCAT(Bilhete, ' ', ModRmd, '/', SerieRmd, '/', NumRmd)"
                                            " FROM RoDaz.MVDQA50 WHERE NumRmd IS NOT NULL ORDER BY Bilhete")),
              QStringLiteral("0000000100 RMD/U/000777|0000000101 RMD/U/000777"));
    // One log row for the one run that went through, with the codes padded and the single day
    // given as both ends of the period.
    EXPECT_EQ(kyforms::Lista(QStringLiteral("SELECT CONCAT(Sistema, '|', Operacao, '|', Texto) FROM LogSistema")),
              QStringLiteral("QBX|RMD|Empresa: 00091, Agência: 0901, Período: 02/05/2030 a 02/05/2030"));
    const QString t = QString::fromLatin1(Texto(f->Trabalho()));
    // The two consecutive tickets are printed as one range, from 100 to 101, followed by their
    // count.
    EXPECT_TRUE(t.contains(QStringLiteral("0000000100 0000000101      2"))) << t.toStdString();
}

// The ticket file's button: the company parameter missing refused before any folder is asked;
// the file written in the folder chosen and its success told; an empty period writes its empty
// file (over an earlier one too) and says that it holds no ticket.
TEST_F(RelatoriosTelas, ArquivoPeloBotao)
{
    // The times differ so that each can be recognized in the file: HorInic gives 0700 and HorPart
    // gives 0740.
    Passagem({{"Viagem", "'2030-05-04'"},
              {"HorInic", "'07:00:00'"},
              {"HorPart", "'07:40:00'"},
              {"CodEmb", "'0901'"},
              {"Desemb", "'0903'"},
              {"NomePass", "'ANA'"}});
    TFRelAgencia* f = Form();
    f->edtAgencia_Codigo->setText(QStringLiteral("901"));
    // Armed in order to stay unused. The title is not read; the count of handlers left tells
    // whether a window opened.
    const auto nenhuma = FecharProxima();
    EXPECT_EQ(kyforms::Erro([&] { f->btnGerarArquivoClick(); }),
              QStringLiteral("Parametro não configurado: CodigoEmpresaGeradorTxt"));
    // Disarming also keeps this handler from answering the folder dialog of the next run.
    EXPECT_EQ(disarmModalAnswers(), 1); // no folder was asked

    Exec(QStringLiteral("INSERT INTO Parametro (Nome, Valor, Descricao) VALUES ('CodigoEmpresaGeradorTxt', '77',"
                        " 'Empresa')"));
    // Arms the answer to the folder dialog. The path is captured by value because the handler runs
    // later, inside the button's call.
    const auto escolher = [](const QString& Pasta) {
        whenModal([Pasta](QWidget* w) {
            auto* d = qobject_cast<QFileDialog*>(w);
            ASSERT_NE(d, nullptr);
            d->selectFile(Pasta);
            // accept is protected in QFileDialog, so it is invoked by name through the
            // meta-object.
            QMetaObject::invokeMethod(d, "accept");
            // If the dialog did not accept the folder it would stay open and block the test, so it
            // is closed in any case.
            closeIfOpen(*d);
        });
    };
    // At the workstation's own console the folder browser opens on the whole computer.
    struct Console {
        Console() { qputenv("ClientName", "Console"); }
        // The variable belongs to the whole process; the destructor removes it even when an ASSERT
        // leaves the test early.
        ~Console() { qunsetenv("ClientName"); }
    } console;
    QTemporaryDir pasta;
    escolher(pasta.path());
    {
        // A collector in its own scope holds the messages of this run alone.
        kyforms::Mensagens caixas;
        f->btnGerarArquivoClick();
        EXPECT_EQ(caixas.textos, QStringList{QStringLiteral("Arquivo gerado com sucesso!")});
    }
    QFile arquivo(pasta.filePath(QStringLiteral("Passagens.txt")));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    // Traced from the ticket: 77 is the parameter, 04052030 the trip of 4 May, between the two
    // times, then the number, model and series. The file is read without text mode, so the line
    // end is compared as the bytes written.
    EXPECT_EQ(arquivo.readAll(), QByteArray("77;00100;0700;04052030;0740;0000000100;13;A;07;S;;E\r\n"));

    QTemporaryDir vazia;
    // No ticket was sold on 1 June, which leaves the period empty.
    f->edtDataInicial->setDate(TDateTime::fromDate(2030, 6, 1));
    f->edtDataFinal->setDate(TDateTime::fromDate(2030, 6, 1));
    escolher(vazia.path());
    {
        kyforms::Mensagens caixas;
        f->btnGerarArquivoClick();
        // The message quotes the path with the platform's separators, so the expected text is
        // converted in the same way.
        EXPECT_EQ(caixas.textos, QStringList{QStringLiteral("Nenhuma passagem encontrada no período: o arquivo %1 foi"
                                                            " gravado vazio.")
                                                 .arg(QDir::toNativeSeparators(vazia.filePath("Passagens.txt")))});
    }
    QFile vazio(vazia.filePath(QStringLiteral("Passagens.txt")));
    ASSERT_TRUE(vazio.open(QIODevice::ReadOnly)) << "the empty period's file is written all the same";
    EXPECT_EQ(vazio.size(), 0);
    // Over a file of an earlier run: nothing of it stays behind.
    escolher(pasta.path());
    kyforms::Mensagens caixas;
    f->btnGerarArquivoClick();
    EXPECT_EQ(caixas.textos.size(), 1);
    // The folder held the ticket line of the first run; a size of zero shows that the file was
    // truncated and not appended to or left alone.
    EXPECT_EQ(QFile(pasta.filePath(QStringLiteral("Passagens.txt"))).size(), 0);
}

} // namespace relatoriosTelas
