// Sale restrictions of a trip over a five-stop route (ORIGEM, GARAGEM, MEIO, QUINTO, DESTINO):
// the wizard's itineraries by type, its parameter and row checks, a second run that only updates,
// the schedule variant against a dataset over HorarioRestricao; the registry page's right on every
// change path, its save checks and "Limpar" in one transaction.

#include "KyDB.h"
#include "KyDBClient.h"
#include "KyMessageBox.h"
#include "KySenhas.h"
#include "KyStdCtrls.h"
#include "KyUserControl.h"
#include "KywwDBNavigator.h"
#include "uCadViagem.h"
#include "uConfSenhaDlg.h"
#include "uHorarioRestricao.h"
#include "uViagemRestricao.h"

#include "viagens_apoio.h"

#include <memory>

namespace viagens {
namespace {

using kyforms::Erro;

// Compared verbatim with the error of each refused path in DireitoEmTodaAlteracao, so the carriage
// return between the two sentences is part of the match.
const QString SSemDireitoRestricao =
    QStringLiteral("Usuário sem permissão para esta operação:\rRealizar alterações em Restrições.");

// Gives each test one schedule and one trip over the same five stops, with the right to change
// restrictions granted and a logged user whose password is known. Tests start from this state and
// take away or add just what they need.
class Restricao : public ViagemTeste {
protected:
    void SetUp() override
    {
        // The inserts below refer to Localidade 1, Rota 1 and ItinerarioLinhaRota 1, which this
        // method does not create, so the base set-up comes first.
        ViagemTeste::SetUp();
        // QUINTO is made a stop of the route below. FORA gets no ComplementoRota, so code 0006 is
        // a registered section that is no stop of the trip, which the look-up tests rely on.
        Exec(QStringLiteral("INSERT INTO Seccionamento (Id, Codigo, Nome, Tipo, Localidade_Id) VALUES"
                            " (5, '0005', 'QUINTO', 'Agência', 1), (6, '0006', 'FORA', 'Agência', 1)"));
        Exec(QStringLiteral("INSERT INTO ComplementoRota (Id, Rota_Id, Seccionamento_Id, KmPercurso) VALUES"
                            " (5, 1, 5, 75)"));
        Exec(QStringLiteral("INSERT INTO LinhaKmTempo (ItinerarioLinhaRota_Id, ComplementoRota_Id, Sentido,"
                            " KmPercurso, KmTotal, TempoPercurso) VALUES (1, 5, 'Ida', 75, 75, 90)"));
        horario = Horario("08:00", 1);
        const int sempre = Vigencia();
        viagem = Viagem(horario, QStringLiteral("'2030-06-10'"));
        int tempo = 0;
        // Route order, not id order: complement 5 (QUINTO) comes before complement 4, the last
        // stop. With 30 minutes per step the times are 0, 30, 60, 90 and 120, so QUINTO gets the
        // same 90 as its LinhaKmTempo row. In section codes the route reads 0001, 0003, 0004,
        // 0005, 0002, and the expected lists of the tests follow that order.
        for (int complemento : {1, 2, 3, 5, 4}) {
            Parada(horario, complemento, sempre);
            Exec(QStringLiteral("INSERT INTO ViagemItem (Viagem_Id, ComplementoRota_Id, TempoTotal, TempoParada)"
                                " VALUES (:V, :C, :T, 0)"),
                 {{"V", viagem}, {"C", complemento}, {"T", tempo}});
            tempo += 30;
        }
        // Granted here for all tests; DireitoEmTodaAlteracao takes it away again after opening the
        // form.
        kyforms::Direito("actPermitirAlterarRestricao", true);
        // The logged user's password, as the password dialog checks it.
        Exec(QStringLiteral("UPDATE Usuarios SET Tipo = 'U', SenhaHash = :Hash WHERE IdUser = :Id"),
             {{"Hash", GerarHashSenha(QStringLiteral("Senha1234"))}, {"Id", kUsuario}});
        GetSession().SetAsString(QStringLiteral("Usuario_Login"), QStringLiteral("ZZ"));
        controle.TableUsers = QStringLiteral("Usuarios");
        controle.Connection = &C();
        controle.CurrentUser =
            TUserDef{kUsuario, 0, QStringLiteral("ZZ Operador"), QStringLiteral("ZZ"), QString(), false};
        // The control is handed over by address, which is why it is a member that outlives the
        // test body and why TearDown clears the registration.
        SetUserControl(&controle);
    }
    void TearDown() override
    {
        // The base is torn down while the control is still registered. The pointer is cleared
        // afterwards, before the fixture and its controle are destroyed.
        ViagemTeste::TearDown();
        SetUserControl(nullptr);
    }

    // Shows the registry page filtered to the fixture's trip and opens its restrictions. Rows a
    // test inserts by SQL before this call are therefore already in dsRestricao. The caller gets a
    // plain pointer and does not delete the form.
    TFCadViagem* Cadastro()
    {
        TFCadViagem* form = ExibirCadViagem();
        form->Filtrar(form->dsMestre, QStringLiteral("Viagem.Id = ") + QString::number(viagem));
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_EQ(form->dsMestre->RecordCount(), 1);
        form->dsRestricao->Open();
        return form;
    }
    // The wizard over the stretch with the types (combo indexes), moved on to its list.
    template <class T> static std::unique_ptr<T> Assistente(const TDonoRestricao& dono, const char* inicial,
                                                            const char* final_, int tipoInicial = 1, int tipoFinal = 1)
    {
        // T is the trip or the schedule wizard; both offer the same member names used here. The
        // owner is set first, then Preparar runs, then the stretch and the types are filled in,
        // and the page change comes last, since the list has to reflect all four inputs.
        std::unique_ptr<T> w(CreateForm<T>());
        w->Dono = dono;
        w->Preparar();
        w->edtSeccInicial_Codigo->setText(QLatin1String(inicial));
        w->edtSeccFinal_Codigo->setText(QLatin1String(final_));
        // Index 0 leaves that end out, 1 is Origem or Destino and 2 is Embarque or Desembarque, as
        // the lists in ItinerariosPorTipo show.
        w->cbxTipoInicial->setItemIndex(tipoInicial);
        w->cbxTipoFinal->setItemIndex(tipoFinal);
        w->Assistente->selectNextPage();
        // Shows at once that the wizard stayed on its parameters; otherwise a test would go on
        // with a list that was not built for its stretch.
        EXPECT_EQ(w->Assistente->activePage(), w->pagRestricao);
        return w;
    }
    // Turns the list into one line, such as 0001>0003:Origem/Destino, or 0001>:Embarque/ when the
    // trip end is left out. It walks the dataset to its end, so a test that needs a certain row
    // must position the cursor itself afterwards.
    static QString Itinerarios(TKyClientDataSet* cds)
    {
        QStringList r;
        for (cds->First(); !cds->Eof(); cds->Next())
            r << cds->FieldByName("Origem_Codigo").AsString() + QLatin1Char('>')
                     + cds->FieldByName("Destino_Codigo").AsString() + QLatin1Char(':')
                     + cds->FieldByName("TipoInicial").AsString() + QLatin1Char('/')
                     + cds->FieldByName("TipoFinal").AsString();
        return r.join(QLatin1Char('|'));
    }
    // Reads the table and not the form's dataset, so only saved rows count. CONCAT_WS skips NULL
    // arguments, which would shift the later columns, hence the '-' for each nullable one. A row
    // with just an origin reads 0001/Origem/-/-/Ambos/1/1/0/-. The end also becomes '-' when
    // either its date or its time is NULL, because CONCAT then gives NULL. Ordering by Id keeps
    // the rows in the order they were inserted.
    QString Restricoes() const
    {
        return Lista(QStringLiteral("SELECT CONCAT_WS('/', IFNULL(o.Codigo, '-'), IFNULL(r.TipoInicial, '-'),"
                                    " IFNULL(d.Codigo, '-'), IFNULL(r.TipoFinal, '-'), r.Tipo, r.Ativa,"
                                    " r.BloquearConexao, r.BloquearAproveitamento,"
                                    " IFNULL(CONCAT(r.DataFinal, ' ', TIME_FORMAT(r.HoraFinal, '%H:%i')), '-'))"
                                    " FROM ViagemRestricao r LEFT JOIN Seccionamento o ON o.Id ="
                                    " r.Seccionamento_Id_Inicial LEFT JOIN Seccionamento d ON d.Id ="
                                    " r.Seccionamento_Id_Final WHERE r.Viagem_Id = :V ORDER BY r.Id"),
                     {{"V", viagem}});
    }
    // Must be called before the click that opens the password dialog: the click does not return
    // while the dialog is up, so the answer has to be waiting for it.
    static void ResponderSenha(int resposta)
    {
        whenModal([resposta](QWidget* w) {
            auto* d = qobject_cast<TFConfSenhaDlg*>(w);
            ASSERT_NE(d, nullptr);
            // The same text whose hash SetUp stores. It is typed even when the answer is mrCancel,
            // so that a refusal comes from the answer and not from a wrong password.
            d->edtSenha->setText(QStringLiteral("Senha1234"));
            d->setModalResult(resposta);
            kyforms::Processar();
            closeIfOpen(*d);
        });
    }

    // Ids of the rows created in SetUp, passed as :H and :V to the tests' own statements.
    int horario = 0;
    int viagem = 0;
    TKyUserControl controle;
};

// The itineraries of a stretch by its types: pairs in route order, one end only, a reversed stretch.
TEST_F(Restricao, ItinerariosPorTipo)
{
    struct Caso {
        const char* nome;
        const char* inicial;
        const char* final_;
        int tipoInicial;
        int tipoFinal;
        const char* lista;
    };
    // With both types each stop is paired with every later one: 0001 to 0005 covers four stops and
    // gives 4 * 3 / 2 = 6 rows, without 0002, which comes after 0005 on the route. With one type
    // there is one row per stop, both ends included. The short codes 3 and 2 are completed to 0003
    // and 0002.
    const std::vector<Caso> casos = {
        {"both types", "0001", "0005", 1, 1,
         "0001>0003:Origem/Destino|0001>0004:Origem/Destino|0001>0005:Origem/Destino|"
         "0003>0004:Origem/Destino|0003>0005:Origem/Destino|0004>0005:Origem/Destino"},
        {"only the first", "0001", "0005", 2, 0, "0001>:Embarque/|0003>:Embarque/|0004>:Embarque/|0005>:Embarque/"},
        {"only the last", "3", "2", 0, 2,
         ">0003:/Desembarque|>0004:/Desembarque|>0005:/Desembarque|>0002:/Desembarque"},
        {"reversed stretch", "0005", "0003", 1, 1, ""},
    };
    for (const Caso& c : casos) {
        // No dataset is given to the owner, as this test never gets as far as writing.
        auto w =
            Assistente<TFViagemRestricao>({viagem, nullptr, false}, c.inicial, c.final_, c.tipoInicial, c.tipoFinal);
        EXPECT_EQ(Itinerarios(w->cdsItinerario), QLatin1String(c.lista)) << c.nome;
    }
    // A reversed stretch passes the parameter page and just yields an empty list, so it is
    // Concluir that refuses, for want of a marked row.
    auto w = Assistente<TFViagemRestricao>({viagem, nullptr, false}, "0005", "0003");
    EXPECT_EQ(Erro([&] { w->Concluir(); }), QStringLiteral("Marque um ou mais itens."));
}

// The parameters in their order; a section that is no stop of the trip is refused like an unknown one.
TEST_F(Restricao, ParametrosDoAssistente)
{
    struct Caso {
        const char* inicial;
        const char* final_;
        int tipoInicial;
        int tipoFinal;
        const char* erro;
    };
    // A null error means the parameters are accepted. Codes are completed before they are compared
    // or reported: 9 is refused as 0009, and 1 equals 0001. With both types off the first
    // blank-field message comes out although both codes are given, while one type alone is enough
    // for the last case.
    const std::vector<Caso> casos = {
        {"", "0002", 1, 1, "O campo 'Seccionamento inicial' não pode ficar em branco."},
        {"0006", "0002", 1, 1, "Seccionamento não cadastrado ou indisponível: 0006"},
        {"0001", "", 1, 1, "O campo 'Seccionamento final' não pode ficar em branco."},
        {"0001", "9", 1, 1, "Seccionamento não cadastrado ou indisponível: 0009"},
        {"1", "0001", 1, 1, "'Seccionamento inicial' e 'Seccionamento final' não podem ser iguais."},
        {"0001", "0002", 0, 0, "O campo 'Seccionamento inicial' não pode ficar em branco."},
        {"1", "2", 0, 1, nullptr},
    };
    // One wizard serves all cases, so each case sets all four inputs and inherits nothing from the
    // one before.
    std::unique_ptr<TFViagemRestricao> w(CreateForm<TFViagemRestricao>());
    w->Dono = {viagem, nullptr, false};
    w->Preparar();
    for (const Caso& c : casos) {
        w->edtSeccInicial_Codigo->setText(QLatin1String(c.inicial));
        w->edtSeccFinal_Codigo->setText(QLatin1String(c.final_));
        w->cbxTipoInicial->setItemIndex(c.tipoInicial);
        w->cbxTipoFinal->setItemIndex(c.tipoFinal);
        // The checks are called directly, without a page change. Erro gives the message of the
        // error raised, or nothing; the dereference in the accepted branch is evaluated only when
        // the expectation fails, that is, when there is a message.
        const auto erro = Erro([&] { w->ValidarParametros(); });
        if (c.erro)
            EXPECT_EQ(erro, QString::fromUtf8(c.erro)) << c.inicial << "-" << c.final_;
        else
            EXPECT_FALSE(erro) << erro->toStdString();
    }
    // The last case typed just 1, and the name shows that the code was resolved to section 0001.
    EXPECT_EQ(w->edtSeccInicial_Nome->Text(), QStringLiteral("ORIGEM"));
}

// A first run appends with the registry's defaults; a second over the same stretch adds nothing
// and only sets the end of the rows it finds; an end needs its date and its time.
TEST_F(Restricao, AssistenteDaViagemAtualizaSemDuplicar)
{
    TFCadViagem* form = Cadastro();
    // Both runs write through the form's own dataset, so its record count can be checked without
    // reopening it.
    const TDonoRestricao dono{viagem, form->dsRestricao, false};
    {
        auto w = Assistente<TFViagemRestricao>(dono, "0001", "0004");
        w->MarcarTodos(true);
        // The stretch covers 0001, 0003 and 0004, which makes three pairs.
        EXPECT_EQ(w->QuantidadeMarcada(), 3);
        w->Concluir();
    }
    EXPECT_EQ(Restricoes(),
              QStringLiteral("0001/Origem/0003/Destino/Ambos/1/1/0/-|0001/Origem/0004/Destino/Ambos/1/1/0/-|"
                             "0003/Origem/0004/Destino/Ambos/1/1/0/-"));
    EXPECT_EQ(form->dsRestricao->RecordCount(), 3);
    // Tag has to be 0 once a run has ended; LimparNumaTransacao asks the same after a failed one.
    EXPECT_EQ(form->dsRestricao->Tag, 0);
    // The rows must also leave a trace in the history, which a plain insert into the table would
    // not show here.
    EXPECT_GT(Contar(QStringLiteral("SELECT COUNT(*) FROM Historico.Historico WHERE Entidade = 'ViagemRestricao'")), 0);

    auto w = Assistente<TFViagemRestricao>(dono, "0001", "0004");
    TKyClientDataSet* cds = w->cdsItinerario;
    // Just the first row, 0001>0003, is marked, so the other two restrictions must come out
    // unchanged.
    cds->First();
    cds->Edit();
    cds->FieldByName("Marcado").setAsBoolean(true);
    cds->FieldByName("HoraFinal").setText(QStringLiteral("10:30"));
    // A refused Post leaves the row in edit mode, so the next values are set without another Edit.
    EXPECT_EQ(Erro([&] { cds->Post(); }), QStringLiteral("O campo 'Data final' não pode ficar em branco."));
    // Clearing the time before setting the date leaves the date alone, the opposite case of the
    // one above.
    cds->FieldByName("HoraFinal").setText(QString());
    cds->FieldByName("DataFinal").setText(QStringLiteral("11/06/2030"));
    EXPECT_EQ(Erro([&] { cds->Post(); }), QStringLiteral("O campo 'Hora final' não pode ficar em branco."));
    cds->FieldByName("HoraFinal").setText(QStringLiteral("10:30"));
    cds->Post();
    w->Concluir();
    EXPECT_EQ(Restricoes(),
              QStringLiteral("0001/Origem/0003/Destino/Ambos/1/1/0/2030-06-11 10:30|"
                             "0001/Origem/0004/Destino/Ambos/1/1/0/-|0003/Origem/0004/Destino/Ambos/1/1/0/-"));
}

// The schedule variant writes its durations into a dataset over HorarioRestricao on the same key.
TEST_F(Restricao, AssistenteDoHorario)
{
    TKyZDataSet ds;
    ds.setConnection(&C());
    // For columns written on insert and on update. Horario_Id has ffInsert alone, so an update
    // never moves a row to another schedule, and the joined code and name columns carry no flag
    // because they belong to Seccionamento.
    const TKyMetaFieldFlags escrito = ffInsert | ffModify;
    // clang-format off
    ds.Metadata().Describe({.TableName = "HorarioRestricao",
        .Joins = "LEFT JOIN Seccionamento AS Origem ON Origem.Id = HorarioRestricao.Seccionamento_Id_Inicial "
                 "LEFT JOIN Seccionamento AS Destino ON Destino.Id = HorarioRestricao.Seccionamento_Id_Final",
        .Order = "HorarioRestricao.Id"}, {
        {.FieldName = "Id", .Origin = "HorarioRestricao.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly},
        {.FieldName = "Horario_Id", .Origin = "HorarioRestricao.Horario_Id", .DataType = ftInteger, .Flags = ffInsert},
        {.FieldName = "Origem_Id", .Origin = "HorarioRestricao.Seccionamento_Id_Inicial", .DataType = ftInteger, .Flags = escrito},
        {.FieldName = "Origem_Codigo", .Origin = "Origem.Codigo", .DataType = ftString, .Flags = 0},
        {.FieldName = "Origem_Nome", .Origin = "Origem.Nome", .DataType = ftString, .Flags = 0},
        {.FieldName = "TipoInicial", .Origin = "HorarioRestricao.TipoInicial", .DataType = ftString, .Flags = escrito},
        {.FieldName = "Destino_Id", .Origin = "HorarioRestricao.Seccionamento_Id_Final", .DataType = ftInteger, .Flags = escrito},
        {.FieldName = "Destino_Codigo", .Origin = "Destino.Codigo", .DataType = ftString, .Flags = 0},
        {.FieldName = "Destino_Nome", .Origin = "Destino.Nome", .DataType = ftString, .Flags = 0},
        {.FieldName = "TipoFinal", .Origin = "HorarioRestricao.TipoFinal", .DataType = ftString, .Flags = escrito},
        {.FieldName = "Duracao", .Origin = "HorarioRestricao.Duracao", .DataType = ftInteger, .Flags = escrito},
        {.FieldName = "Tipo", .Origin = "HorarioRestricao.Tipo", .DataType = ftString, .Flags = escrito},
        {.FieldName = "Ativa", .Origin = "HorarioRestricao.Ativa", .DataType = ftInteger, .Flags = escrito},
        {.FieldName = "BloquearConexao", .Origin = "HorarioRestricao.BloquearConexao", .DataType = ftInteger, .Flags = escrito},
        {.FieldName = "BloquearAproveitamento", .Origin = "HorarioRestricao.BloquearAproveitamento", .DataType = ftInteger,
         .Flags = escrito},
    });
    // clang-format on
    ds.Metadata().setFilter(QStringLiteral("HorarioRestricao.Horario_Id = ") + QString::number(horario));
    const int h = horario;
    // Rows appended by the wizard get their schedule here; the lambda keeps its own copy of the
    // id.
    ds.OnNewRecord = [h](DataSet& d) { d.FieldByName(QStringLiteral("Horario_Id")).setAsInteger(h); };
    ds.Open();
    // A restriction already there on one of the stops, with an open end.
    Exec(QStringLiteral("INSERT INTO HorarioRestricao (Horario_Id, Seccionamento_Id_Inicial, TipoInicial, Tipo)"
                        " VALUES (:H, 4, 'Embarque', 'Internet')"),
         {{"H", horario}});
    // The row was inserted by SQL after Open, so the dataset does not hold it until it is
    // refreshed.
    ds.RefreshAll();
    // Boarding type alone, from MEIO to the last stop, so the list has one row for each of 0004,
    // 0005 and 0002.
    auto w = Assistente<TFHorarioRestricao>({horario, &ds, true}, "0004", "0002", 2, 0);
    EXPECT_EQ(Itinerarios(w->cdsItinerario), QStringLiteral("0004>:Embarque/|0005>:Embarque/|0002>:Embarque/"));
    // Nothing is marked in a new list, so the duration button refuses as Concluir does.
    EXPECT_EQ(Erro([&] { w->navItinerarioDuracaoClick(); }), QStringLiteral("Marque um ou mais itens."));
    w->MarcarTodos(true);
    // Unmarks 0002, the last row, to show that it is left out of the write.
    w->cdsItinerario->Last();
    w->cdsItinerario->Edit();
    w->cdsItinerario->FieldByName("Marcado").setAsBoolean(false);
    w->cdsItinerario->Post();
    // The duration goes into all three rows, the unmarked one too, so it is the mark and not a
    // filled duration that decides what is written.
    for (w->cdsItinerario->First(); !w->cdsItinerario->Eof(); w->cdsItinerario->Next()) {
        w->cdsItinerario->Edit();
        w->cdsItinerario->FieldByName("Duracao").setText(QStringLiteral("01:30"));
        w->cdsItinerario->Post();
    }
    w->Concluir();
    // 01:30 is stored as 90 minutes. The existing row for section 4 keeps its type Internet and
    // gains just the duration, section 5 is appended with the default Ambos, and section 2 has no
    // row.
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT_WS('/', Seccionamento_Id_Inicial, TipoInicial,"
                                   " IFNULL(Seccionamento_Id_Final, '-'), Tipo, Ativa, BloquearConexao,"
                                   " BloquearAproveitamento, Duracao) FROM HorarioRestricao ORDER BY Id")),
              QStringLiteral("4/Embarque/-/Internet/1/1/0/90|5/Embarque/-/Ambos/1/1/0/90"));
    // After the run the dataset stands on its first row, not on the one appended last.
    EXPECT_EQ(ds.RecNo(), 1);
}

// Without the right every change path refuses before the dataset leaves browsing, and nothing is
// written; reading stays open.
TEST_F(Restricao, DireitoEmTodaAlteracao)
{
    // Gives the edit and delete paths a row to act on, and the final comparison something that
    // could have been lost.
    Exec(QStringLiteral("INSERT INTO ViagemRestricao (Viagem_Id, Seccionamento_Id_Inicial, TipoInicial) VALUES"
                        " (:V, 1, 'Origem')"),
         {{"V", viagem}});
    TFCadViagem* form = Cadastro();
    // Taken away with the form already open, so the right has to be checked at the moment of the
    // change and not just when the page is shown.
    kyforms::Direito("actPermitirAlterarRestricao", false);
    TKyZDataSet* ds = form->dsRestricao;
    auto* nav = form->findChild<TKywwDBNavigator*>(QStringLiteral("navRestricao"));
    // Covers the navigator's buttons, the dataset's own methods called directly, and the page's
    // three extra actions, so a check placed on the buttons alone would not pass.
    const std::vector<std::pair<const char*, std::function<void()>>> caminhos = {
        {"Nova", [&] { nav->Button(nbsInsert)->Click(); }},
        {"Alterar", [&] { nav->Button(nbsEdit)->Click(); }},
        {"Excluir", [&] { nav->Button(nbsDelete)->Click(); }},
        {"edit", [&] { ds->Edit(); }},
        {"append", [&] { ds->Append(); }},
        {"delete", [&] { ds->Delete(); }},
        {"Assistente", [&] { form->navRestricaoAssistenteClick(); }},
        {"Restaurar", [&] { form->navRestricaoRestaurarClick(); }},
        {"Limpar", [&] { form->navRestricaoLimparClick(); }},
    };
    // The refusal must come before any confirmation. A question fails the test, and mrNo lets the
    // path end without changing anything.
    KyMessageResponder nenhuma{[](KyMessage&) -> int {
        ADD_FAILURE() << "no question expected";
        return mrNo;
    }};
    for (const auto& [nome, caminho] : caminhos) {
        EXPECT_EQ(Erro(caminho), SSemDireitoRestricao) << nome;
        EXPECT_FALSE(ds->IsEditing()) << nome;
    }
    EXPECT_EQ(ds->RecordCount(), 1);
    EXPECT_EQ(Restricoes(), QStringLiteral("0001/Origem/-/-/Ambos/1/1/0/-"));
}

// The five checks in order, the look-up among the trip's stops, and the types cleared with their
// section. A leading '=' sets the section as the search does.
TEST_F(Restricao, VerificacoesAoSalvar)
{
    TFCadViagem* form = Cadastro();
    TKyZDataSet* ds = form->dsRestricao;
    struct Caso {
        const char* nome;
        const char* origem;
        const char* destino;
        const char* data;
        const char* hora;
        const char* erro;
    };
    // Each refused case breaks one rule and satisfies those checked before it. The codes 0001 and
    // 1 count as the same section because the short one is completed. An empty string leaves its
    // field untouched.
    const std::vector<Caso> casos = {
        {"nothing", "", "", "", "", "O campo 'Origem' não pode ficar em branco."},
        {"same section", "0001", "1", "", "", "'Origem' e 'Destino' não podem ser iguais."},
        {"origin without its type", "=1", "0002", "", "", "O campo 'Tipo origem' não pode ficar em branco."},
        {"destination without its type", "0001", "=2", "", "", "O campo 'Tipo destino' não pode ficar em branco."},
        {"date alone", "0001", "", "11/06/2030", "", "O campo 'Hora final' não pode ficar em branco."},
        {"time alone", "", "0002", "", "10:00", "O campo 'Data final' não pode ficar em branco."},
        {"destination only", "", "0002", "11/06/2030", "10:00", nullptr},
    };
    for (const Caso& c : casos) {
        ds->Append();
        for (auto [prefixo, codigo] : {std::pair{"Origem", c.origem}, std::pair{"Destino", c.destino}}) {
            const QString p = QLatin1String(prefixo);
            // Typing a code also fills in the section's type, so the missing-type checks cannot be
            // reached that way. Forcing id and code leaves the type empty: =1 gives id 1 and code
            // 0001. The fixed 000 prefix suits one-digit ids.
            if (codigo[0] == '=') {
                const int id = QString::fromLatin1(codigo + 1).toInt();
                ds->ForceValue(p + QStringLiteral("_Id"), Variant(id));
                ds->ForceValue(p + QStringLiteral("_Codigo"), Variant(QStringLiteral("000%1").arg(id)));
            } else if (codigo[0]) {
                ds->FieldByName(p + QStringLiteral("_Codigo")).setText(QLatin1String(codigo));
            }
        }
        if (c.data[0])
            ds->FieldByName(QStringLiteral("DataFinal")).setText(QLatin1String(c.data));
        if (c.hora[0])
            ds->FieldByName(QStringLiteral("HoraFinal")).setText(QLatin1String(c.hora));
        const auto erro = Erro([&] { ds->Post(); });
        if (c.erro) {
            EXPECT_EQ(erro, QString::fromUtf8(c.erro)) << c.nome;
            // The refused Post leaves the new row pending, and it has to be dropped before the
            // next case appends its own.
            ds->Cancel();
        } else {
            EXPECT_FALSE(erro) << c.nome << ": " << erro->toStdString();
        }
    }
    // Only the last case was saved. Its type Destino was not given by the case but came with the
    // typed code.
    EXPECT_EQ(Restricoes(), QStringLiteral("-/-/0002/Destino/Ambos/1/1/0/2030-06-11 10:00"));

    ds->Append();
    // The section is looked up when the text is set, so the error comes here and not at Post.
    EXPECT_EQ(Erro([&] { ds->FieldByName(QStringLiteral("Origem_Codigo")).setText(QStringLiteral("6")); }),
              QStringLiteral("Seccionamento não cadastrado ou indisponível: 0006"));
    ds->Cancel();
    // A saved origin cleared takes its type with it.
    ds->First();
    ds->Edit();
    ds->FieldByName(QStringLiteral("Origem_Codigo")).setText(QStringLiteral("0004"));
    // The type is filled in as soon as the code is typed, before anything is saved.
    EXPECT_EQ(ds->FieldByName(QStringLiteral("TipoInicial")).AsString(), QStringLiteral("Origem"));
    // Saved first, so that the clearing below is tested on a stored origin and not on a pending
    // edit.
    ds->Post();
    ds->Edit();
    ds->FieldByName(QStringLiteral("Origem_Codigo")).setText(QString());
    ds->Post();
    EXPECT_EQ(Restricoes(), QStringLiteral("-/-/0002/Destino/Ambos/1/1/0/2030-06-11 10:00"));
}

// "Limpar" writes nothing when either question or the password is refused, keeps every row when
// a delete fails half-way, and removes all in one go otherwise.
TEST_F(Restricao, LimparNumaTransacao)
{
    for (int secc : {1, 4})
        Exec(QStringLiteral("INSERT INTO ViagemRestricao (Viagem_Id, Seccionamento_Id_Inicial, TipoInicial) VALUES"
                            " (:V, :S, 'Origem')"),
             {{"V", viagem}, {"S", secc}});
    TFCadViagem* form = Cadastro();
    // Taken before the first click; each refused or failed attempt must leave the table equal to
    // it.
    const QString todas = Restricoes();
    {
        KyMessageResponder nao{mrNo};
        form->navRestricaoLimparClick();
        // Fatal, because the next line reads the first entry. A single question shows that the
        // first No ends the action.
        ASSERT_EQ(nao.shown().size(), 1);
        EXPECT_EQ(nao.shown()[0].text, QStringLiteral("Deseja excluir todas as restrições?"));
    }
    {
        KyMessageResponder sim{mrYes};
        // The questions get Yes, and it is the cancelled password dialog alone that stops the
        // deletion.
        ResponderSenha(mrCancel);
        form->navRestricaoLimparClick();
    }
    EXPECT_EQ(Restricoes(), todas);
    // The second delete (MEIO, listed first, deleted last) fails: the first comes back with it.
    Exec(QStringLiteral("CREATE OR REPLACE TRIGGER ZZ_ViagemRestricao_Falha BEFORE DELETE ON ViagemRestricao"
                        " FOR EACH ROW BEGIN IF OLD.Seccionamento_Id_Inicial = 4 THEN"
                        " SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'ZZ falha'; END IF; END"));
    // A trigger is not undone by a rollback and would outlast the test, so it is dropped even if
    // an assertion or an exception ends the test early. IF EXISTS lets the guard run after the
    // explicit drop further down.
    const auto semGatilho =
        qScopeGuard([] { Exec(QStringLiteral("DROP TRIGGER IF EXISTS ZZ_ViagemRestricao_Falha")); });
    {
        KyMessageResponder sim{mrYes};
        ResponderSenha(mrOk);
        EXPECT_TRUE(Erro([&] { form->navRestricaoLimparClick(); }));
    }
    EXPECT_EQ(Restricoes(), todas);
    // The form must show both rows again as well; a restored table with a row missing on the page
    // would not be enough.
    EXPECT_EQ(form->dsRestricao->RecordCount(), 2);
    EXPECT_EQ(form->dsRestricao->Tag, 0);
    // With the trigger gone, the same answers as before now lead to a complete deletion.
    Exec(QStringLiteral("DROP TRIGGER ZZ_ViagemRestricao_Falha"));
    {
        KyMessageResponder sim{mrYes};
        ResponderSenha(mrOk);
        form->navRestricaoLimparClick();
    }
    EXPECT_EQ(Restricoes(), QString());
    EXPECT_EQ(form->dsRestricao->RecordCount(), 0);
}

} // namespace
} // namespace viagens
