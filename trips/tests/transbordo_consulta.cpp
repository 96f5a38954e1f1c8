// The transshipment query over the real tables: its filters as one table of cases over two trips'
// transshipments (and a cancelled one that never shows), the columns of a row, and the screen's
// checks, stop list and print of the rows as report 148.

#include "ConsultaBaldeacao.h"
#include "KyDBClient.h"
#include "KyStdCtrls.h"
#include "uConsBaldeacao.h"
#include "uRSImprimirZeos.h"
#include "uViagens.h"

#include "transbordo_apoio.h"

#include <QPushButton>

#include <functional>

namespace transbordo {
namespace {

using kyforms::Erro;

// Trip 500 of line 00100 yesterday at 10:00: coach 1001 from ORIGEM, 1002 from MEIO, where the
// passengers changed coaches because of reason 1 (driver 000011 up to MEIO, 000012 from it).
// Trip 600 three days ago at 14:00: 1234 from ORIGEM, the parcel coach 0012 at DESTINO, on the
// road, for the inactive reason 123. A third transshipment, of an assignment later cancelled.
class ConsultaTransbordoTeste : public TransbordoTeste {
protected:
    // Registration is done once for the suite, whereas the rows are written again before each
    // test.
    static void SetUpTestSuite() { RegistrarViagens(); }

    void SetUp() override
    {
        TransbordoTeste::SetUp();
        // Reason 123 serves two purposes: it is inactive, and its id is longer than the two
        // characters the query shows.
        Exec(QStringLiteral("INSERT INTO MotivoBaldeacao (Id, Descricao, Ativo) VALUES (1, 'PANE MECÂNICA', 1),"
                            " (123, 'ATRASO', 0)"));
        // The dates are relative to the current day, so both trips stay within the week that
        // Semana asks for.
        viagem1 = Viagem(Horario("10:00"), QStringLiteral("DATE_SUB(CURRENT_DATE, INTERVAL 1 DAY)"), "10:00");
        Exec(QStringLiteral("UPDATE Viagem SET VizoViagem = 500 WHERE Id = :V"), {{"V", viagem1}});
        // The second argument is a route point, not a section: points 1, 3 and 4 are ORIGEM, MEIO
        // and DESTINO, at 0, 60 and 120 minutes. The filters further down use section ids instead,
        // where MEIO is 4 and DESTINO is 2.
        const int o1 = Item(viagem1, 1, 0), m1 = Item(viagem1, 3, 60), d1 = Item(viagem1, 4, 120);
        Veiculo(o1, 1);
        // Only the coach that comes in, 1002, is written with the transshipment. The one it
        // replaces, 1001, is known from the assignment at the first stop. The line break in the
        // note is there for the checks on how it is shown.
        Baldeacao(Veiculo(m1, 2), Dia(-1), 0, 1, QStringLiteral("PNEU\r\nFURADO"));
        // The two stretches meet at MEIO, which gives that stop both an arriving and a departing
        // driver. Trip 600 gets no drivers, so a driver filter can never bring it.
        Motorista(o1, m1, 11);
        Motorista(m1, d1, 12);
        // Complete in every other way, with the same date and reason as the valid one, so only its
        // row in ViagemVeiculoCancel keeps it out. If it slipped through, 500 would be listed
        // twice.
        const int cancelada = Veiculo(d1, 1);
        Baldeacao(cancelada, Dia(-1), 0, 1, QStringLiteral("CANCELADA"));
        Exec(QStringLiteral("INSERT INTO ViagemVeiculoCancel (ViagemVeiculo_Id) VALUES (:V)"), {{"V", cancelada}});

        viagem2 = Viagem(Horario("14:00"), QStringLiteral("DATE_SUB(CURRENT_DATE, INTERVAL 3 DAY)"), "14:00");
        Exec(QStringLiteral("UPDATE Viagem SET VizoViagem = 600 WHERE Id = :V"), {{"V", viagem2}});
        const int o2 = Item(viagem2, 1, 0);
        Item(viagem2, 3, 60);
        const int d2 = Item(viagem2, 4, 120);
        Veiculo(o2, 3);
        Baldeacao(Veiculo(d2, 4), Dia(-3), 1, 123, QStringLiteral("ATRASO"));
    }

    // Writes a transshipment and its single reason for the assignment of the coach that comes in.
    // Person 10 is the authorizer from the shared fixture.
    static void Baldeacao(int viagemVeiculo, const QString& data, int emTrecho, int motivo, const QString& obs)
    {
        Exec(QStringLiteral("INSERT INTO Baldeacao (ViagemVeiculo_Id, Pessoa_Id_Autorizacao, DataOperacao, EmTrecho)"
                            " VALUES (:V, 10, :D, :T)"),
             {{"V", viagemVeiculo}, {"D", data}, {"T", emTrecho}});
        // UltimoId is read while the bindings are built, before this insert runs, so it is still
        // the id of the Baldeacao row above.
        Exec(QStringLiteral("INSERT INTO BaldeacaoItem (Baldeacao_Id, MotivoBaldeacao_Id, Obs) VALUES (:B, :M, :O)"),
             {{"B", UltimoId()}, {"M", motivo}, {"O", obs}});
    }

    // Seven days back up to today, which covers both trips. Each filter case narrows this starting
    // point.
    static TParametrosConsBaldeacao Semana()
    {
        TParametrosConsBaldeacao p;
        p.DataOperacao_Inicial = TDateTime::today().addDays(-7);
        p.DataOperacao_Final = TDateTime::today();
        return p;
    }

    // The trip sheet numbers of the rows, in their order.
    static QString Vizos(const TParametrosConsBaldeacao& p)
    {
        // Rows are neither sorted nor made unique here, so the result also shows the query's order
        // and any repeated row. No rows give an empty string.
        auto q = AbrirConsBaldeacao(C(), p);
        QStringList r;
        for (q->First(); !q->Eof(); q->Next())
            r << q->FieldByName("VizoViagem").AsString();
        return r.join(QLatin1Char('|'));
    }

    int viagem1 = 0, viagem2 = 0;
};

// One loop runs all the cases, and a failure is reported with the case's own description.
TEST_F(ConsultaTransbordoTeste, FiltrosComoTabela)
{
    using P = TParametrosConsBaldeacao;
    // The coach filter looks at the coach that left and matches part of its code: 12 finds 1234,
    // but 0012, which came in, finds nothing. The type filter goes by the coach that came in,
    // since 0012 is the only one carrying parcels and type 2 finds trip 600. For the departure
    // time only the hour counts, not the date given with it.
    const struct {
        const char* caso;
        std::function<void(P&)> filtro;
        const char* vizos;
    } casos[] = {
        {"sem filtro, sem a atribuição cancelada", [](P&) {}, "500|600"},
        {"só ontem", [](P& p) { p.DataOperacao_Inicial = p.DataOperacao_Final = TDateTime::today().addDays(-1); },
         "500"},
        {"data final antes da inicial", [](P& p) { p.DataOperacao_Final = TDateTime::today().addDays(-8); }, ""},
        {"vizo a partir de 550", [](P& p) { p.VizoViagem_Inicial = 550; }, "600"},
        {"vizo até 550", [](P& p) { p.VizoViagem_Final = 550; }, "500"},
        {"veículo 12 dentro de 1234", [](P& p) { p.Veiculo_Codigo = QStringLiteral("12"); }, "600"},
        {"veículo que saiu 1001", [](P& p) { p.Veiculo_Codigo = QStringLiteral("1001"); }, "500"},
        {"veículo que entrou não conta", [](P& p) { p.Veiculo_Codigo = QStringLiteral("0012"); }, ""},
        {"curinga tomado ao pé da letra", [](P& p) { p.Veiculo_Codigo = QStringLiteral("%"); }, ""},
        {"rodoviário", [](P& p) { p.TipoVeiculo = 1; }, "500"},
        {"encomenda", [](P& p) { p.TipoVeiculo = 2; }, "600"},
        {"horário 14:00",
         [](P& p) { p.HoraSaida = TDateTime::fromQDateTime(QDateTime(QDate(2000, 1, 1), QTime(14, 0))); }, "600"},
        {"linha", [](P& p) { p.Linha_Codigo = QStringLiteral("00100"); }, "500|600"},
        {"outra linha", [](P& p) { p.Linha_Codigo = QStringLiteral("99999"); }, ""},
        {"motivo 1", [](P& p) { p.MotivoBaldeacao_Id = 1; }, "500"},
        {"motivo inativo dado pelo id", [](P& p) { p.MotivoBaldeacao_Id = 123; }, "600"},
        {"em trecho", [](P& p) { p.EmTrecho = 1; }, "600"},
        {"fora de trecho", [](P& p) { p.EmTrecho = 0; }, "500"},
        {"motorista que chega à parada", [](P& p) { p.Motorista_Codigo = QStringLiteral("000011"); }, "500"},
        {"motorista que sai da parada", [](P& p) { p.Motorista_Codigo = QStringLiteral("000012"); }, "500"},
        {"motorista sem trecho", [](P& p) { p.Motorista_Codigo = QStringLiteral("999999"); }, ""},
        {"parada MEIO", [](P& p) { p.Seccionamentos = {4}; }, "500"},
        {"paradas MEIO e DESTINO",
         [](P& p) {
             // Section ids: 2 is DESTINO, where trip 600 changed coaches, and 4 is MEIO, where
             // trip 500 did.
             p.Seccionamentos = {2, 4};
         },
         "500|600"},
        {"parada sem baldeação", [](P& p) { p.Seccionamentos = {1}; }, ""},
    };
    for (const auto& c : casos) {
        // Fresh parameters for every case, so that one filter does not carry over into the next.
        P p = Semana();
        c.filtro(p);
        EXPECT_EQ(Vizos(p), QLatin1String(c.vizos)) << c.caso;
    }
}

TEST_F(ConsultaTransbordoTeste, ColunasDaLinha)
{
    TParametrosConsBaldeacao p = Semana();
    // Keeps only the change at MEIO, so the columns below belong to a single known row.
    p.Seccionamentos = {4};
    auto q = AbrirConsBaldeacao(C(), p);
    ASSERT_EQ(q->RecordCount(), 1);
    // The period column repeats the dates asked for, so it is built here from the same seven days
    // as Semana.
    const QString periodo = (TDateTime::today().addDays(-7)).toQDate().toString(QStringLiteral("dd/MM/yyyy"))
                            + QStringLiteral(" até ") + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    QStringList colunas;
    // Joining names with values in field order checks the order of the columns as well. The last
    // two are left out of the comparison.
    for (int i = 0; i < q->FieldCount() - 2; ++i)
        colunas << q->FieldAt(i).FieldName() + QLatin1Char('=') + q->FieldAt(i).AsString();
    // The date text is taken from the row itself and used for both the trip and the operation,
    // which fall on the same day. This comparison therefore proves only that they agree; the next
    // check proves which day it is.
    EXPECT_EQ(colunas.join(QLatin1Char('|')),
              QStringLiteral("Periodo=%1|VeiculoBaldeado=1001 - AAA1111|VeiculoEntrou=1002 - BBB2222|DataViagem=%2"
                             "|Horario=10:00:00|Seccionamento_Nome=0004 - MEIO|Linha_Descricao=00100 - ORIGEM x DESTINO"
                             "|MotivoBaldeacao_Descricao=01 - PANE MECÂNICA|Obs=PNEU\r\nFURADO"
                             "|PessoaAutorizacao_Nome=ZZ AUTORIZADOR DA SILVA|VizoViagem=500|DataOperacao=%2"
                             "|MotoristaChegada=000011 - MOTORISTA|MotoristaSaida=000012 - OUTRO")
                  .arg(periodo, q->FieldByName("DataViagem").AsString()));
    EXPECT_EQ(q->FieldByName("DataViagem").AsDateTime().toQDate(), QDate::currentDate().addDays(-1));

    // A reason's id is shown in exactly two characters.
    p.Seccionamentos = {2};
    // Shorter ids are padded and longer ones cut: reason 1 appeared as 01 above, and reason 123
    // appears as 12 here.
    q = AbrirConsBaldeacao(C(), p);
    EXPECT_EQ(q->FieldByName("MotivoBaldeacao_Descricao").AsString(), QStringLiteral("12 - ATRASO"));
}

// ---- The screen ----

class ConsultaTela : public ConsultaTransbordoTeste {
protected:
    // Opens the screen with the same week as Semana, so both transshipments are within reach
    // unless a test changes the dates.
    TFConsBaldeacao* Abrir()
    {
        TFConsBaldeacao* f = ExibirConsBaldeacao();
        f->edtDataOperacao_Inicial->setAsDate(TDateTime::today().addDays(-7));
        f->edtDataOperacao_Final->setAsDate(TDateTime::today());
        return f;
    }
};

// Each check leaves just one thing wrong and puts it right before the next, so every message can
// be traced to its field.
TEST_F(ConsultaTela, VerificacoesAntesDeConsultar)
{
    TFConsBaldeacao* f = Abrir();
    f->edtDataOperacao_Inicial->setText(QString());
    EXPECT_EQ(Erro([&] { f->ValidarParametros(); }),
              QStringLiteral("O campo 'Data inicial' não pode ficar em branco."));
    f->edtDataOperacao_Inicial->setAsDate(TDateTime::today());
    f->edtDataOperacao_Final->setText(QString());
    EXPECT_EQ(Erro([&] { f->ValidarParametros(); }), QStringLiteral("O campo 'Data final' não pode ficar em branco."));
    f->edtDataOperacao_Final->setAsDate(TDateTime::today());
    // The code is completed to six digits before the look-up, which is why the message names
    // 000077.
    f->edtMotorista_Codigo->setText(QStringLiteral("77"));
    EXPECT_EQ(Erro([&] { f->ValidarParametros(); }),
              QStringLiteral("Motorista não cadastrado ou indisponível: 000077"));
    f->edtMotorista_Codigo->setText(QString());

    // The look-ups of the parameters: the inactive reason and unknown codes refused.
    f->edtMotivoBaldeacao_Id->setText(QStringLiteral("123"));
    // The screen refuses an inactive reason, although the query itself accepts its id, as the
    // filter cases show.
    EXPECT_EQ(Erro([&] { f->edtMotivoBaldeacao_Id->Validate(); }),
              QStringLiteral("Motivo da baldeação não cadastrado ou indisponível: 123"));
    f->edtMotivoBaldeacao_Id->setText(QStringLiteral("1"));
    f->edtMotivoBaldeacao_Id->Validate();
    EXPECT_EQ(f->edtMotivoBaldeacao_Descricao->Text(), QStringLiteral("PANE MECÂNICA"));
    // A coach code is looked up as typed, so the message says 9. A line code is first completed to
    // five digits, so 7 becomes 00007.
    f->edtVeiculo_Codigo->setText(QStringLiteral("9"));
    EXPECT_EQ(Erro([&] { f->edtVeiculo_Codigo->Validate(); }),
              QStringLiteral("Veículo não cadastrado ou indisponível: 9"));
    f->edtVeiculo_Codigo->setText(QStringLiteral("1001"));
    f->edtVeiculo_Codigo->Validate();
    // Validating a known code also fills in the plate and the company.
    EXPECT_EQ(f->edtVeiculo_Placa->Text() + QLatin1Char('/') + f->edtVeiculo_Empresa->Text(),
              QStringLiteral("AAA1111/VIACAO"));
    f->edtLinha_Codigo->setText(QStringLiteral("7"));
    EXPECT_EQ(Erro([&] { f->edtLinha_Codigo->Validate(); }),
              QStringLiteral("Linha não cadastrada ou indisponível: 00007"));
}

TEST_F(ConsultaTela, ParadasDigitadasUmaVezCada)
{
    TFConsBaldeacao* f = Abrir();
    TKyClientDataSet& l = *f->cdsSeccEmbarque;
    l.Append();
    // Typing 4 is enough: the code is completed to 0004 and the section's name and state are
    // filled in from it.
    l.FieldByName("Codigo").setText(QStringLiteral("4"));
    l.Post();
    EXPECT_EQ(l.FieldByName("Codigo").AsString() + QLatin1Char(' ') + l.FieldByName("Nome").AsString()
                  + QLatin1Char(' ') + l.FieldByName("UF").AsString(),
              QStringLiteral("0004 MEIO ZA"));
    l.Append();
    // The unknown code is refused as soon as it is set, without waiting for the Post. The row
    // stays in insertion, so another code can be typed into it.
    EXPECT_EQ(Erro([&] { l.FieldByName("Codigo").setText(QStringLiteral("0099")); }),
              QStringLiteral("Seccionamento não cadastrado ou indisponível: 0099"));
    // A repeated section is accepted in the field, because it exists, and refused only by the
    // Post. The Cancel then drops the row and leaves the first one alone.
    l.FieldByName("Codigo").setText(QStringLiteral("0004"));
    EXPECT_TRUE(Erro([&] { l.Post(); }).has_value()) << "the same section twice";
    l.Cancel();
    EXPECT_EQ(l.RecordCount(), 1);

    // Going to the result page runs the query with the typed list as its filter, so only the
    // change at MEIO is counted out of the two.
    f->Assistente->setActivePage(f->pagResultado);
    ASSERT_EQ(f->Assistente->activePage(), f->pagResultado);
    EXPECT_EQ(f->lblTotal->text(), QStringLiteral("1 Baldeações"));
    EXPECT_EQ(f->edtMotoristaChegada->Text(), QStringLiteral("000011 - MOTORISTA"));
    // The line break stored in the note is shown as a single space, while the field's own value
    // keeps it.
    EXPECT_EQ(f->QBaldeacao->FieldByName("Obs").DisplayText(), QStringLiteral("PNEU FURADO"));

    // Must exist before the click, as it answers the confirmation with yes and keeps the text of
    // each box for the check.
    kyforms::Mensagens caixas(mrYes);
    f->navSeccEmbarqueLimparClick();
    EXPECT_EQ(caixas.textos, QStringList{QStringLiteral("Deseja excluir todos registros?")});
    EXPECT_TRUE(l.IsEmpty());
}

// "Imprimir" hands the result's own rows to layout 148; with none it says so and prints nothing.
TEST_F(ConsultaTela, ImprimeAsLinhasNoRelatorio148)
{
    // The layout's own SQL returns just a column called Nada. The stop names read in the window
    // below can therefore come only from the screen's result.
    KyTestDb::instance().exec({QStringLiteral(
        "INSERT INTO GeraLst (Numero, Titulo, SubTitulo, LPP, Formulario, Fonte, QteColunas, TotalLinhas,"
        " `SQL`, Bloqueio) VALUES (148, 'Baldeações', '', 6, 1, 1, 80, 66, 'SELECT 1 AS Nada', 0)")});
    TFConsBaldeacao* f = Abrir();
    f->Assistente->setActivePage(f->pagResultado);
    ASSERT_EQ(f->QBaldeacao->RecordCount(), 2);
    // Both start out empty, so the checks fail if the print window never opens.
    int numero = 0;
    QStringList linhas;
    // Runs while Imprimir is held up by the window. Any other dialog that turns up is closed at
    // once, so that the test does not hang on it.
    whenModal([&](QWidget* w) {
        auto* janela = qobject_cast<TFRSImprimirZeos*>(w);
        if (!janela) {
            if (auto* d = qobject_cast<QDialog*>(w))
                d->done(-1);
            return;
        }
        numero = janela->Layout().Numero;
        // Without a dataset the list stays empty and the comparison below fails, instead of a null
        // pointer being followed.
        if (DataSet* ds = janela->DataSet())
            for (ds->First(); !ds->Eof(); ds->Next())
                linhas << ds->FieldByName("Seccionamento_Nome").AsString();
        // Cancelling ends the window without printing; what was handed to it has been read by
        // then.
        janela->btnCancelar->click();
    });
    // The outcome of the call is not checked. What matters is what the handler collected.
    kyforms::Erro([&] { f->Imprimir(); });
    EXPECT_EQ(numero, 148);
    // The same order as in the filter cases, trip 500 before trip 600.
    EXPECT_EQ(linhas, (QStringList{QStringLiteral("0004 - MEIO"), QStringLiteral("0002 - DESTINO")}));

    // Back to the parameters first, because it is the move to the result page that runs the query
    // again. A period starting tomorrow holds no transshipment.
    f->Assistente->setActivePage(f->pagMestre);
    f->edtDataOperacao_Inicial->setAsDate(TDateTime::today().addDays(1));
    f->edtDataOperacao_Final->setAsDate(TDateTime::today().addDays(1));
    f->Assistente->setActivePage(f->pagResultado);
    EXPECT_EQ(f->lblTotal->text(), QStringLiteral("0 Baldeações"));
    EXPECT_EQ(Erro([&] { f->Imprimir(); }), QStringLiteral("Nenhum registro encontrado."));
}

} // namespace
} // namespace transbordo
