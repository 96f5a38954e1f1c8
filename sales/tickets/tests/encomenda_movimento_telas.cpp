// The parcel screens offscreen over the fixture: dispatch with its questions and messages,
// reception and delivery behind the password, a delivery stopped at the printer leaving the
// parcel undelivered, tracking with its boxes, rows in red and the delivery columns under the
// right, and the parcel report's parameters in its print window.

#include "encomenda_movimento_apoio.h"
#include "janelas_apoio.h"

#include "Field.h"
#include "KyDBClient.h"
#include "KyDBCtrls.h"
#include "KyDBGrid.h"
#include "KyFormTest.h"
#include "KyMessageBox.h"
#include "KySenhas.h"
#include "KyUserControl.h"
#include "KywwDBNavigator.h"
#include "TextPrint.h"
#include "uAbridores.h"
#include "uConfSenhaDlg.h"
#include "uEncomendaMovimento.h"
#include "uRastrearEncomenda.h"
#include "uRelEncomendasExpress.h"

#include <QFileInfo>
#include <QTemporaryDir>

namespace encomendaMovimentoTeste {
namespace {

using kyforms::Contar;
using kyforms::Erro;
using Botao = WizardButtonKind;

// SetUp stores the hash of this text for user 9801 and Janelas::senha types it, so both sides take
// it from one constant; changing only one of them would make the reception and delivery tests stop
// at the password.
const QString SSenha = QStringLiteral("Enc#2030");

// Each method hands one step to depois and returns its result, so a test chains the steps in the
// order the windows open, as in senha(true).impressora(false). The script is built before the
// click that opens the windows, because the click does not return until they have been answered.
class Janelas : public JanelasRoteiro<Janelas> {
public:
    // The password window: the text it shows recorded, the password typed and OK, or cancelled.
    Janelas& senha(bool confirma)
    {
        return depois([this, confirma](QDialog* w) {
            // ASSERT_NE returns from this lambda only: another kind of window fails the test here
            // instead of being used through a null pointer.
            auto* s = qobject_cast<TFConfSenhaDlg*>(w);
            ASSERT_NE(s, nullptr);
            s->edtSenha->setText(SSenha);
            // The right password is typed in both cases, so with confirma false it is the
            // cancelling, not a wrong password, that stops the operation.
            s->setModalResult(confirma ? mrOk : mrCancel);
        });
    }
    // The printer set-up: accepted or cancelled.
    Janelas& impressora(bool aceita)
    {
        return depois([aceita](QDialog* w) {
            // An EXPECT rather than an ASSERT: an unexpected window is reported and still closed
            // by the next line, so it does not hold up the click that opened it.
            EXPECT_EQ(w->objectName(), QStringLiteral("TextJobSetupDialog"));
            aceita ? w->accept() : w->reject();
        });
    }
    Janelas& fechar()
    {
        return depois([](QDialog* w) { w->done(0); });
    }
};

// The boxes answered in order (OK beyond the list), their texts and whether No is the default.
class Caixas {
public:
    explicit Caixas(QList<int> respostas = {})
        : m_respostas(std::move(respostas)), m_responder([this](KyMessage& m) {
              textos << m.text;
              // A box without a default button counts as false; the pointer or optional is tested
              // before it is read. The entry is added for each box, so padraoNao and textos keep
              // the same indexes.
              padraoNao << (m.defaultButton && *m.defaultButton == mbNo);
              // Answers are taken from the front, and mrOk follows once they run out. With
              // {mrYes}, the question gets Yes and the success message after it gets OK.
              return m_respostas.isEmpty() ? mrOk : m_respostas.takeFirst();
          })
    {
    }
    QStringList textos;
    QList<bool> padraoNao;

private:
    QList<int> m_respostas;
    // Declared last on purpose of order: its lambda writes to the three lists above through this,
    // so it is built after them and destroyed before them.
    KyMessageResponder m_responder;
};

// Puts a signed-in user on top of the database fixture: a login with a password, the user control,
// the session's login and the two rights the screens look at. Tests that need a right missing take
// it away before they open the screen.
class TelasEncomendaTest : public EncomendaTest {
protected:
    void SetUp() override
    {
        EncomendaTest::SetUp();
        exec({"INSERT INTO Parametro (Nome, Valor) VALUES ('NomeEmpresaSistema', 'VIAÇÃO TESTE')"});
        // The base fixture has to have run first, since this changes a row that must already
        // exist. The login 'ana' is the same one given to CurrentUser and to the session below.
        KyTestDb::instance().exec({QStringLiteral("UPDATE Usuarios SET Login = 'ana', Tipo = 'U', SenhaHash = '%1'"
                                                  " WHERE IdUser = 9801")
                                       .arg(GerarHashSenha(SSenha))});
        controle.TableUsers = QStringLiteral("Usuarios");
        controle.Connection = &DM->Connection;
        // Id 9801 is the user that the dispatch and delivery tests later look for in Usuario_Id of
        // the rows written.
        controle.CurrentUser = TUserDef{9801, 0, QStringLiteral("ANA AGENTE"), QStringLiteral("ana"), QString(), false};
        // Only a pointer to the member controle is handed over, so it must be withdrawn in
        // TearDown before the fixture object is destroyed.
        SetUserControl(&controle);
        GetSession().SetAsString(QStringLiteral("Usuario_Login"), QStringLiteral("ana"));
        kyforms::Direito("actMostrarEncomendasRetiradas", true);
        kyforms::Direito("actEncomendaTodosSeccionamentos", true);
    }
    void TearDown() override
    {
        SetUserControl(nullptr);
        kyforms::LiberarForms();
    }

    // Next from the parameters page; the error it raised, if any.
    template <class F> static QString Avancar(F* form)
    {
        // An empty text means the page changed without an error, which is why the tests compare
        // with QString(). The form type is a template parameter because the dispatch, reception,
        // delivery and tracking forms are all used here just through their Assistente member.
        return Erro([&] { form->Assistente->selectNextPage(); }).value_or(QString());
    }
    static void Marcar(TFEncomendaMovimento* f, int Encomenda)
    {
        // The row must be current before Edit, as the tick goes to the current row. The ASSERT
        // leaves only this helper, not the test that called it, so the test goes on with nothing
        // ticked.
        ASSERT_TRUE(f->cdsEncomendas->Locate("Encomenda", Encomenda, {})) << Encomenda;
        f->cdsEncomendas->Edit();
        f->cdsEncomendas->FieldByName("Selecao").setAsBoolean(true);
        f->cdsEncomendas->Post();
    }

    TKyUserControl controle;
    // Collects the errors shown while a button click is handled, such as a cancelled print. Errors
    // raised by a call wrapped in Erro come back as its result instead.
    kyforms::Mensagens erros;
};

// Clicks Finish three times on the same form: with nothing ticked, with every row ticked but No
// answered, and with Yes. Only the last may write movements.
TEST_F(TelasEncomendaTest, DespachoComPerguntaEMensagem)
{
    TFEncomendaSaida* f = ExibirEncomendaSaida();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Encomenda express: Despachar"));
    EXPECT_EQ(f->pagLista->objectName(), QStringLiteral("pagLista"));
    EXPECT_EQ(f->cdsParametros->FieldByName("Agencia_Codigo").AsString(), QStringLiteral("0001"));
    EXPECT_EQ(f->cdsParametros->FieldByName("Agencia_Nome").AsString(), QStringLiteral("CURITIBA"));
    ASSERT_EQ(Avancar(f), QString());
    ASSERT_EQ(f->Assistente->activePage(), f->pagLista);
    EXPECT_EQ(f->cdsEncomendas->RecordCount(), 3);
    EXPECT_EQ(f->Assistente->button(Botao::Finish)->text(), QStringLiteral("&Liberar"));
    EXPECT_EQ(f->Assistente->button(Botao::Start)->text(), QStringLiteral("&Imprimir"));
    {
        // The block ends this Caixas before the next one is made, so each object holds just the
        // boxes of its own click.
        Caixas caixas;
        f->Assistente->clickButton(Botao::Finish);
        EXPECT_EQ(caixas.textos, QStringList{QStringLiteral("Nenhuma encomenda selecionada.")});
    }
    {
        // No keeps everything as it was.
        f->navTodos->OnClick(f->navTodos);
        Caixas caixas({mrNo});
        f->Assistente->clickButton(Botao::Finish);
        EXPECT_EQ(caixas.textos, QStringList{QStringLiteral("Deseja liberar encomenda?")});
        EXPECT_EQ(caixas.padraoNao, QList<bool>{true});
        // The three ids are the whole list shown above, so a count of 0 proves that No stops
        // before the first write.
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM EncomendaMovimento WHERE Encomenda_Id IN (9801, 9802, 9805)"), 0);
    }
    // Nothing is ticked again here: the ticks must survive the No, otherwise this click would
    // bring the message about no selection instead of dispatching three.
    Caixas caixas({mrYes});
    f->Assistente->clickButton(Botao::Finish);
    EXPECT_EQ(caixas.textos, (QStringList{QStringLiteral("Deseja liberar encomenda?"),
                                          QStringLiteral("Encomendas liberadas com sucesso.\r\rQuantidade: 3")}));
    EXPECT_EQ(f->Assistente->activePage(), f->pagMestre);
    // The section and the user both have id 9801 in the fixture; the count of 3 equals the
    // quantity given in the message.
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM EncomendaMovimento WHERE Encomenda_Id IN (9801, 9802, 9805)"
                     " AND Seccionamento_Id = 9801 AND Usuario_Id = 9801 AND Tipo = 'Saída'"),
              3);
    // Nothing left to dispatch: the list's message keeps the parameters page.
    EXPECT_EQ(Avancar(f), QStringLiteral("Não existe encomendas para o seccionamento desejado."));
    EXPECT_EQ(f->Assistente->activePage(), f->pagMestre);
    // The refusal to advance came back through Avancar, so this list must still be empty after the
    // whole run.
    EXPECT_TRUE(erros.erros.isEmpty()) << erros.erros.join(QLatin1Char('|')).toStdString();
}

// Reception: the typed agency and date; the password refused writes nothing, given it records the
// one parcel with the singular message.
TEST_F(TelasEncomendaTest, RecebimentoComSenha)
{
    // The session moves to section 9802 before the screen is opened; the same id is expected in
    // the movement recorded at the end.
    Sessao(9802, QStringLiteral("0002"), QStringLiteral("JOINVILLE"));
    TFEncomendaEntrada* f = ExibirEncomendaEntrada();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Encomendas express: Receber"));
    EXPECT_EQ(f->pagLista->objectName(), QStringLiteral("pagEncomendas"));
    // The screen proposes a date by itself. It is then replaced by 11 March 2030, so the stored
    // date can be told apart from the proposal.
    EXPECT_FALSE(f->cdsParametros->FieldByName("DataRecebimento").IsNull());
    f->cdsParametros->EnsureEditing();
    f->cdsParametros->FieldByName("DataRecebimento").setAsDateTime(TDateTime::fromDate(2030, 3, 11));
    ASSERT_EQ(Avancar(f), QString());
    EXPECT_EQ(f->cdsEncomendas->RecordCount(), 1);
    {
        Caixas caixas;
        f->Assistente->clickButton(Botao::Finish);
        EXPECT_EQ(caixas.textos, QStringList{QStringLiteral(
                                     "Nenhuma encomenda selecionada. \r\rFavor selecionar para receber encomenda.")});
    }
    Marcar(f, 9806);
    {
        Caixas caixas({mrYes});
        Janelas janelas;
        // Yes to the question is not enough: the password window comes after it, and cancelling
        // there must leave no 'Entrada' row for parcel 9806.
        janelas.senha(false);
        f->Assistente->clickButton(Botao::Finish);
        EXPECT_EQ(caixas.textos, QStringList{QStringLiteral("Deseja receber encomenda?")});
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM EncomendaMovimento WHERE Encomenda_Id = 9806 AND Tipo = 'Entrada'"), 0);
    }
    Caixas caixas({mrYes});
    Janelas janelas;
    janelas.senha(true);
    f->Assistente->clickButton(Botao::Finish);
    // value(1) gives an empty text when the second box never came, so the test fails on the
    // comparison instead of reading past the end of the list.
    EXPECT_EQ(caixas.textos.value(1), QStringLiteral("Encomenda recebida com sucesso.\r\rQuantidade: 1"));
    // Section and date are read as one text, so a single comparison covers both: 9802 from the
    // session and 2030-03-11 from the typed date, not the day of the run.
    EXPECT_EQ(kyforms::Texto("SELECT CONCAT(Seccionamento_Id, ' ', DataRegistro) FROM EncomendaMovimento"
                             " WHERE Encomenda_Id = 9806 AND Tipo = 'Entrada'"),
              QStringLiteral("9802 2030-03-11"));
    EXPECT_TRUE(erros.erros.isEmpty()) << erros.erros.join(QLatin1Char('|')).toStdString();
}

// The printer is asked for before anything is written: cancelled, the parcel stays to deliver;
// chosen, the receipt goes to it and the delivery is recorded.
TEST_F(TelasEncomendaTest, EntregaPedeAImpressoraAntes)
{
    Sessao(9802, QStringLiteral("0002"), QStringLiteral("JOINVILLE"));
    TFEncomendaEntrega* f = ExibirEncomendaEntrega();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Encomendas express: Entregar"));
    // The delivery list has no Start button, the one that prints the list on the dispatch screen.
    EXPECT_FALSE(f->pagLista->visibleButtons().contains(Botao::Start));
    ASSERT_EQ(Avancar(f), QString());
    Marcar(f, 9807);
    {
        Caixas caixas({mrYes});
        Janelas janelas;
        // The order of the script is the order expected of the screen: password first, then the
        // printer. Only the question is found among the boxes, so no success message follows a
        // cancelled printer.
        janelas.senha(true).impressora(false);
        f->Assistente->clickButton(Botao::Finish);
        kyforms::Processar();
        EXPECT_EQ(erros.erros, QStringList{QStringLiteral("Impressão cancelada pelo usuário...")});
        EXPECT_EQ(caixas.textos, QStringList{QStringLiteral("Deseja entregar encomenda?")});
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM EncomendaRetirada WHERE Encomenda_Id = 9807"), 0);
    }
    // The cancel message of the first attempt would otherwise make the check for no errors below
    // fail.
    erros.erros.clear();
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("comprovante.pdf"));
    const QString anterior = TextCurrentPrinter();
    // A PDF path set as the current printer sends the receipt to a file the test can look at. The
    // previous printer is put back right after the click so that later tests do not print into a
    // folder that is removed with pasta.
    TextSetCurrentPrinter(pdf);
    Caixas caixas({mrYes});
    Janelas janelas;
    janelas.senha(true).impressora(true);
    // Parcel 9807 is still ticked from before the cancelled attempt, so the same click now goes
    // through without another Marcar.
    f->Assistente->clickButton(Botao::Finish);
    TextSetCurrentPrinter(anterior);
    EXPECT_TRUE(erros.erros.isEmpty()) << erros.erros.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(caixas.textos.value(1), QStringLiteral("Encomenda entregue com sucesso.\r\rQuantidade: 1"));
    // QFileInfo gives size 0 for a file that does not exist, so this catches both a missing and an
    // empty receipt.
    EXPECT_GT(QFileInfo(pdf).size(), 0);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM EncomendaRetirada WHERE Encomenda_Id = 9807 AND Usuario_Id = 9801"), 1);
    EXPECT_EQ(f->Assistente->activePage(), f->pagMestre);
}

// No row is ticked, yet the question still comes, since printing the list does not depend on the
// selection. The script holds no password step either: the printer is the first window.
TEST_F(TelasEncomendaTest, ImpressaoDaListaCancelada)
{
    TFEncomendaSaida* f = ExibirEncomendaSaida();
    ASSERT_EQ(Avancar(f), QString());
    Caixas caixas({mrYes});
    Janelas janelas;
    janelas.impressora(false);
    f->Assistente->clickButton(Botao::Start);
    kyforms::Processar();
    EXPECT_EQ(caixas.textos, QStringList{QStringLiteral("Deseja imprimir lista de encomendas do carro?")});
    EXPECT_EQ(caixas.padraoNao, QList<bool>{true});
    EXPECT_EQ(erros.erros, QStringList{QStringLiteral("Impressão cancelada pelo usuário...")});
}

TEST_F(TelasEncomendaTest, RastreioNaTela)
{
    TFRastrearEncomenda* f = ExibirRastrearEncomenda();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Encomendas express: Rastrear encomenda"));
    DataSet& p = *f->cdsParametros;
    p.EnsureEditing();
    struct Caso {
        const char* campo;
        const char* texto;
        const char* erro;
        const char* nome;
        const char* campoNome;
    };
    // The cases run in order on one record, and what they leave behind matters: origin 3 and the
    // company's document are both still set when the search below is made. A code is padded to
    // four digits, so 9 is reported as 0009, and a null erro means the text must be accepted.
    const Caso casos[] = {
        {"Origem_Codigo", "3", nullptr, "FLORIANÓPOLIS", "Origem_Nome"},
        {"Destino_Codigo", "9", "Seccionamento não cadastrado ou indisponível: 0009", "", "Destino_Nome"},
        {"Destino_Codigo", "", nullptr, "", "Destino_Nome"},
        {"Documento", "12345678900", "Número de CPF ou CNPJ inválido: 123.456.789-00", "", "Remetente_Nome"},
        {"Documento", "52998224725", "Cliente não cadastrado.", "", "Remetente_Nome"},
        {"Documento", "11222333000181", nullptr, "EMPRESA REMETENTE LTDA", "Remetente_Nome"},
    };
    for (const Caso& c : casos) {
        const auto erro = Erro([&] { p.FieldByName(QLatin1String(c.campo)).setText(QString::fromUtf8(c.texto)); });
        EXPECT_EQ(erro.value_or(QString()), c.erro ? QString::fromUtf8(c.erro) : QString()) << c.texto;
        // The name is checked after refused entries too: a failed code or document must leave it
        // empty, not showing the name of an earlier entry.
        EXPECT_EQ(p.FieldByName(QLatin1String(c.campoNome)).AsString(), QString::fromUtf8(c.nome)) << c.texto;
    }
    EXPECT_EQ(p.FieldByName("Documento").AsString(), QStringLiteral("11.222.333/0001-81"));
    // The document is only what the user types; the sender found for it is kept as an id, which
    // must go back to 0 when the document is emptied.
    EXPECT_EQ(f->FRemetente_Id, 9802);
    // Florianópolis and the company: none.
    EXPECT_EQ(Avancar(f), QStringLiteral("Nenhuma encomenda encontrada!"));
    p.EnsureEditing();
    p.FieldByName("Origem_Codigo").setText(QString());
    p.FieldByName("Documento").setText(QString());
    EXPECT_EQ(f->FRemetente_Id, 0);
    ASSERT_EQ(Avancar(f), QString());
    // With every filter empty the search brings all eight parcels of the fixture, including the
    // returned one needed for the colours.
    EXPECT_EQ(f->cdsResultado->RecordCount(), 8);
    EXPECT_NE(f->cdsResultado->FindField("Agente"), nullptr);

    // The returned parcel's row is drawn in red, the others not.
    QMap<QString, QColor> cores;
    auto anterior = f->grdResultado->OnGetColor;
    f->grdResultado->OnGetColor = [&](TKyDBGrid& g, const Field& campo, QColor& fundo, QColor& fonte) {
        // The screen's own handler runs first, so the colour recorded afterwards is the one it
        // chose.
        anterior(g, campo, fundo, fonte);
        if (campo.FieldName() == QLatin1String("Encomenda"))
            cores[f->cdsResultado->ViewValue(g.DrawnRow(), campo).toString()] = fonte;
    };
    f->grdResultado->resize(900, 400);
    // Grabbing the widget paints it into a pixmap, which makes the colour handler run without a
    // visible window; the size set before it gives the rows room to be drawn.
    f->grdResultado->grab();
    ASSERT_TRUE(cores.contains(QStringLiteral("9804")));
    EXPECT_EQ(cores[QStringLiteral("9804")], QColor(Qt::red));
    EXPECT_NE(cores[QStringLiteral("9801")], QColor(Qt::red));
}

// Without the right the fields do not exist in the result at all, rather than being present and
// hidden, hence the null from FindField.
TEST_F(TelasEncomendaTest, RastreioSemODireito)
{
    kyforms::Direito("actMostrarEncomendasRetiradas", false);
    TFRastrearEncomenda* f = ExibirRastrearEncomenda();
    ASSERT_EQ(Avancar(f), QString());
    EXPECT_EQ(f->cdsResultado->FindField("Agente"), nullptr);
    EXPECT_EQ(f->cdsResultado->FindField("DataEntrega"), nullptr);
}

// The report's print window gets the period, the session and, without every section, its id.
TEST_F(TelasEncomendaTest, RelatorioDeEncomendas)
{
    // Number 166 is the report that DefinirRelEncomendasExpress selects, so its definition has to
    // exist before the print window is opened.
    exec({"INSERT INTO GeraLst (Numero, Titulo, SubTitulo, LPP, Formulario, Fonte, QteColunas, TotalLinhas, `SQL`,"
          " Bloqueio) VALUES (166, 'Encomendas', '', 6, 1, 1, 80, 66, 'SELECT Id FROM Encomenda WHERE DataRegistro"
          " BETWEEN :DataIni AND :DataFim', 0)"});
    kyforms::Direito("actEncomendaTodosSeccionamentos", false);
    TFRelEncomendasExpress* semDireito = ExibirRelEncomendasExpress();
    EXPECT_FALSE(semDireito->chkTodosSeccionamentos->isEnabled());
    semDireito->close();
    // A screen keeps one instance, so the form opened without the right is released before the
    // right is given and the screen opened again.
    kyforms::LiberarForms();
    kyforms::Direito("actEncomendaTodosSeccionamentos", true);
    TFRelEncomendasExpress* f = ExibirRelEncomendasExpress();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Encomendas express"));
    ASSERT_TRUE(f->chkTodosSeccionamentos->isEnabled());
    DataSet& p = *f->cdsParametros;
    p.EnsureEditing();
    p.FieldByName("DataInicial").setAsDateTime(TDateTime::fromDate(2030, 3, 1));
    p.FieldByName("DataFinal").setAsDateTime(TDateTime::fromDate(2030, 3, 31));
    EXPECT_EQ(Erro([&] { p.FieldByName("Agente_Codigo").setText(QStringLiteral("X99")); }),
              QStringLiteral("Funcionário não cadastrado ou indisponível: X99"));
    // The refused agent code is cleared so that it does not take part in the two prints that
    // follow.
    p.FieldByName("Agente_Codigo").setText(QString());
    Janelas janelas;
    // One step for each of the two Finish clicks. The first print is for the session's section
    // alone, the second for every section, and impressoes keeps them in that order.
    janelas.imprimir().imprimir();
    f->Assistente->clickButton(Botao::Finish);
    p.EnsureEditing();
    p.FieldByName("TodosSeccionamentos").setAsInteger(1);
    f->Assistente->clickButton(Botao::Finish);
    ASSERT_EQ(janelas.impressoes.size(), 2);
    EXPECT_TRUE(janelas.impressoes[0].contains(QStringLiteral("AgEmitente=9801")))
        << janelas.impressoes[0].toStdString();
    EXPECT_TRUE(janelas.impressoes[0].contains(QStringLiteral("Emitente=0001")));
    // With every section chosen the parameter must be left out, not sent empty or as zero.
    EXPECT_FALSE(janelas.impressoes[1].contains(QStringLiteral("AgEmitente"))) << janelas.impressoes[1].toStdString();
}

// The five screens open by their names.
TEST_F(TelasEncomendaTest, AbridoresPorNome)
{
    RegistrarMovimentoEncomendas();
    for (const char* nome : {"ExibirEncomendaSaida", "ExibirEncomendaEntrada", "ExibirEncomendaEntrega",
                             "ExibirRastrearEncomenda", "ExibirRelEncomendasExpress"}) {
        TAbridor a = Abridor(QLatin1String(nome));
        ASSERT_TRUE(bool(a)) << nome;
    }
    Abridor(QStringLiteral("ExibirEncomendaSaida"))();
    Abridor(QStringLiteral("ExibirEncomendaSaida"))();
    int abertas = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        abertas += qobject_cast<TFEncomendaSaida*>(w) ? 1 : 0;
    // The opener was called twice, so a count of 1 means the second call reused the form already
    // open.
    EXPECT_EQ(abertas, 1) << "one instance per screen";
}

} // namespace
} // namespace encomendaMovimentoTeste
