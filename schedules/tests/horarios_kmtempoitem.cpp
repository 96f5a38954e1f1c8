// The adjustment of a km/time set: the values relative to the schedule's first stop with the
// first and last stop rules, the row checks, a running-time change carried to the later stops,
// and the stored form (only the differences from the route, in one transaction).

#include "KyDB.h"
#include "KyDBClient.h"
#include "uHorarioKmTempoItem.h"

#include "horarios_apoio.h"

#include <QAbstractItemView>
#include <QPushButton>

#include <memory>

namespace horarios {

class KmTempoItem : public HorarioTeste {
protected:
    void SetUp() override
    {
        HorarioTeste::SetUp();
        // The garage stop is reached by a detour of 2 km and 5 minutes.
        Exec(QStringLiteral("UPDATE ComplementoRota SET KmDesvioChegada = 2, TempoDesvioChegada = 5 WHERE Id = 2"));
    }
    // The schedule with stops at the route points, one km/time set and the screen over it.
    std::unique_ptr<TFHorarioKmTempoItem> Abrir(std::initializer_list<int> complementos)
    {
        m_horario = Horario();
        for (int c : complementos)
            m_paradas.push_back(Parada(m_horario, c));
        Exec(QStringLiteral("INSERT INTO HorarioKmTempo (Horario_Id, Descricao) VALUES (:H, 'PADRAO')"),
             {{"H", m_horario}});
        m_conjunto = UltimoId();
        TFCadHorario* form = HorarioTeste::Abrir(m_horario);
        form->dsHorarioKmTempo->Open();
        std::unique_ptr<TFHorarioKmTempoItem> dlg(CreateForm<TFHorarioKmTempoItem>());
        dlg->FFormHorario = form;
        dlg->CarregarKmTempo();
        return dlg;
    }
    static QString Grade(DataSet& d)
    {
        QStringList r;
        for (d.First(); !d.Eof(); d.Next()) {
            QStringList l;
            for (const char* c :
                 {"Codigo", "KmPercurso", "KmDesvioChegada", "KmParada", "KmDesvioSaida", "KmTotal", "TempoPercurso",
                  "TempoDesvioChegada", "TempoParada", "TempoDesvioSaida", "TempoTotal"})
                l << d.FieldByName(QLatin1String(c)).Value().toString();
            r << l.join(QLatin1Char('/'));
        }
        return r.join(QLatin1Char(' '));
    }
    QString Gravado() const
    {
        return Texto(
            QStringLiteral("SELECT IFNULL(GROUP_CONCAT(CONCAT_WS('/', HorarioItem_Id, IFNULL(KmDesvioChegada, '-'),"
                           " TempoDesvioChegada, KmParada, IFNULL(KmDesvioSaida, '-'), TempoDesvioSaida,"
                           " TempoParada, TempoPercurso) ORDER BY HorarioItem_Id SEPARATOR ' '), '')"
                           " FROM HorarioKmTempoItem WHERE HorarioKmTempo_Id = :K"),
            {{"K", m_conjunto}});
    }
    // Types the texts into the stop's cells ("" clears one) and posts; the error, if any.
    static std::optional<QString> Editar(TFHorarioKmTempoItem& dlg, const char* codigo,
                                         const std::vector<std::pair<const char*, const char*>>& textos)
    {
        TKyClientDataSet& d = *dlg.cdsKmTempo;
        EXPECT_TRUE(d.Locate(QStringLiteral("Codigo"), Variant(QString::fromLatin1(codigo))));
        return Erro([&] {
            d.Edit();
            for (const auto& [campo, texto] : textos)
                d.FieldByName(QLatin1String(campo)).setText(QString::fromUtf8(texto));
            try {
                d.Post();
            } catch (...) {
                d.Cancel();
                throw;
            }
        });
    }

    int m_horario = 0;
    int m_conjunto = 0;
    std::vector<int> m_paradas;
};

// First stop all zeros; running sums; the last stop keeps no departure detour nor stop km; a
// schedule that starts at an intermediate stop counts from there.
TEST_F(KmTempoItem, Recalculo)
{
    auto dlg = Abrir({1, 2, 3});
    EXPECT_EQ(Grade(*dlg->cdsKmTempo),
              QStringLiteral("0001/0/0/0/0/0/0/0/0/0/0 0003/10/2/0/0/12/10/5/0/0/15 0002/100/0/0/0/102/90/0/0/0/95"));
    EXPECT_EQ(Grade(*dlg->cdsKmTempoPadrao), Grade(*dlg->cdsKmTempo));
    // A stop at the garage and its departure detour count from the next stop on.
    EXPECT_EQ(
        Editar(*dlg, "0003",
               {{"KmParada", "1,5"}, {"TempoParada", "0:20"}, {"KmDesvioSaida", "3"}, {"TempoDesvioSaida", "0:04"}}),
        std::nullopt);
    EXPECT_EQ(
        Grade(*dlg->cdsKmTempo),
        QStringLiteral("0001/0/0/0/0/0/0/0/0/0/0 0003/10/2/1,5/3/12/10/5/20/4/15 0002/100/0/0/0/106,5/90/0/0/0/119"));
    EXPECT_TRUE(dlg->navSalvar->isEnabled());

    auto intermediario = Abrir({2, 3});
    EXPECT_EQ(Grade(*intermediario->cdsKmTempo),
              QStringLiteral("0003/0/0/0/0/0/0/0/0/0/0 0002/90/0/0/0/90/80/0/0/0/80"));
}

// Each case types into one stop and expects the post's message (none: accepted).
TEST_F(KmTempoItem, VerificacaoDaLinha)
{
    auto dlg = Abrir({1, 2, 3});
    struct Caso {
        const char* nome;
        std::vector<std::pair<const char*, const char*>> textos;
        const char* erro;
    };
    const std::vector<Caso> casos = {
        {"detour km without minutes",
         {{"KmDesvioChegada", "4"}, {"TempoDesvioChegada", "0"}},
         "Valor inválido no campo 'Tmp cheg'"},
        {"detour minutes without km",
         {{"KmDesvioChegada", "0"}, {"TempoDesvioChegada", "0:05"}},
         "Valor inválido no campo 'Tmp cheg'"},
        {"departure detour km without minutes", {{"KmDesvioSaida", "1"}}, "Valor inválido no campo 'Tmp saída'"},
        {"negative stop km", {{"KmParada", "-1"}}, "Valor inválido no campo 'Km parada'"},
        {"stop minutes cleared", {{"TempoParada", ""}}, "*"},
        {"cleared detour km back to the route's", {{"KmDesvioChegada", ""}}, nullptr},
        {"both detour values", {{"KmDesvioSaida", "2,04"}, {"TempoDesvioSaida", "0:03"}}, nullptr},
    };
    for (const Caso& c : casos) {
        const auto erro = Editar(*dlg, "0003", c.textos);
        if (!c.erro)
            EXPECT_FALSE(erro) << c.nome << ": " << erro.value_or(QString()).toStdString();
        else if (QLatin1String(c.erro) == QLatin1String("*"))
            EXPECT_TRUE(erro) << c.nome;
        else
            EXPECT_EQ(erro, QString::fromUtf8(c.erro)) << c.nome;
    }
    dlg->cdsKmTempo->Locate(QStringLiteral("Codigo"), Variant(QStringLiteral("0003")));
    EXPECT_EQ(dlg->cdsKmTempo->FieldByName(QStringLiteral("KmDesvioChegada")).AsFloat(), 2);
    EXPECT_EQ(dlg->cdsKmTempo->FieldByName(QStringLiteral("KmDesvioSaida")).AsFloat(), 2);
}

// A running-time change moves every later stop by as much, none below 0.
TEST_F(KmTempoItem, MudancaDoTempoDePercurso)
{
    auto dlg = Abrir({1, 2, 3});
    const auto tempos = [&] {
        QStringList r;
        for (dlg->cdsKmTempo->First(); !dlg->cdsKmTempo->Eof(); dlg->cdsKmTempo->Next())
            r << dlg->cdsKmTempo->FieldByName(QStringLiteral("TempoPercurso")).AsString();
        return r.join(QLatin1Char(','));
    };
    EXPECT_FALSE(Editar(*dlg, "0003", {{"TempoPercurso", "0:40"}}));
    EXPECT_EQ(tempos(), QStringLiteral("0,40,120"));
    EXPECT_FALSE(Editar(*dlg, "0002", {{"TempoPercurso", "0:45"}}));
    EXPECT_FALSE(Editar(*dlg, "0003", {{"TempoPercurso", "0:00"}}));
    EXPECT_EQ(tempos(), QStringLiteral("0,0,5"));
    EXPECT_FALSE(Editar(*dlg, "0001", {{"TempoPercurso", "0:10"}}));
    // The first stop's change moves the others; the grid stays relative to it.
    EXPECT_EQ(tempos(), QStringLiteral("0,0,5"));
}

// A load that fails half-way leaves the grid's row events on: after the next load a new row is
// still refused, a row still checked and a running-time change still carried.
TEST_F(KmTempoItem, AFailedLoadLeavesTheRowEventsOn)
{
    auto dlg = Abrir({1, 2, 3});
    dlg->cdsKmTempoPadrao->BeforePost = [](DataSet&) { throw Exception(QStringLiteral("falha de teste")); };
    EXPECT_EQ(Erro([&] { dlg->CarregarKmTempo(); }), QStringLiteral("falha de teste"));
    dlg->cdsKmTempoPadrao->BeforePost = nullptr;
    dlg->CarregarKmTempo();
    TKyClientDataSet& d = *dlg->cdsKmTempo;
    ASSERT_EQ(d.RecordCount(), 3);
    EXPECT_EQ(Erro([&] { d.Append(); }), QStringLiteral("(abort)"));
    EXPECT_EQ(Editar(*dlg, "0003", {{"KmParada", "-1"}}), QStringLiteral("Valor inválido no campo 'Km parada'"));
    EXPECT_FALSE(Editar(*dlg, "0003", {{"TempoPercurso", "0:40"}}));
    ASSERT_TRUE(d.Locate(QStringLiteral("Codigo"), Variant(QStringLiteral("0002"))));
    EXPECT_EQ(d.FieldByName(QStringLiteral("TempoPercurso")).AsInteger(), 120);
}

// Saving stores only the differences; a stop set back to the route's values loses its row;
// equal running times are refused by the whole-grid check; a failing write stores nothing.
TEST_F(KmTempoItem, Salvar)
{
    auto dlg = Abrir({1, 2, 3});
    const int garagem = m_paradas[1];
    const int destino = m_paradas[2];
    EXPECT_FALSE(
        Editar(*dlg, "0003",
               {{"KmDesvioChegada", "3"}, {"TempoDesvioChegada", "0:07"}, {"KmParada", "1"}, {"TempoParada", "0:10"}}));
    EXPECT_FALSE(Editar(*dlg, "0002", {{"TempoPercurso", "1:40"}}));
    dlg->SalvarKmTempo();
    EXPECT_FALSE(dlg->navSalvar->isEnabled());
    EXPECT_EQ(Gravado(), QStringLiteral("%1/3.00/7/1.00/-/0/10/0 %2/-/0/0.00/-/0/0/10").arg(garagem).arg(destino));
    dlg->CarregarKmTempo();
    EXPECT_EQ(
        Grade(*dlg->cdsKmTempo),
        QStringLiteral("0001/0/0/0/0/0/0/0/0/0/0 0003/10/3/1/0/13/10/7/10/0/17 0002/100/0/0/0/104/100/0/0/0/117"));

    // Back to the route's values: no row is left for the stop.
    EXPECT_FALSE(
        Editar(*dlg, "0003",
               {{"KmDesvioChegada", ""}, {"TempoDesvioChegada", ""}, {"KmParada", "0"}, {"TempoParada", "0:00"}}));
    dlg->SalvarKmTempo();
    EXPECT_EQ(Gravado(), QStringLiteral("%1/-/0/0.00/-/0/0/10").arg(destino));

    // Two stops with the same running time pass the row check, not the save.
    dlg->CarregarKmTempo();
    EXPECT_FALSE(Editar(*dlg, "0002", {{"TempoPercurso", "0:10"}}));
    EXPECT_EQ(Erro([&] { dlg->SalvarKmTempo(); }),
              QStringLiteral("O tempo de percurso do seccionamento 0002 não é válido."));
    EXPECT_EQ(dlg->cdsKmTempo->FieldByName(QStringLiteral("Codigo")).AsString(), QStringLiteral("0002"));

    // A write refused half-way leaves the stored set and the screen as they were.
    EXPECT_FALSE(Editar(*dlg, "0002", {{"TempoPercurso", "1:00"}}));
    EXPECT_FALSE(Editar(*dlg, "0003", {{"KmParada", "2"}}));
    Exec(QStringLiteral(
        "CREATE TRIGGER TesteFalha BEFORE INSERT ON HorarioKmTempoItem FOR EACH ROW"
        " IF NEW.KmParada = 2 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'falha de teste'; END IF"));
    EXPECT_TRUE(Erro([&] { dlg->SalvarKmTempo(); }));
    Exec(QStringLiteral("DROP TRIGGER TesteFalha"));
    EXPECT_EQ(Gravado(), QStringLiteral("%1/-/0/0.00/-/0/0/10").arg(destino));
    EXPECT_TRUE(dlg->navSalvar->isEnabled());
    EXPECT_TRUE(dlg->navCancelar->isEnabled());
    dlg->cdsKmTempo->Locate(QStringLiteral("Codigo"), Variant(QStringLiteral("0003")));
    EXPECT_EQ(dlg->cdsKmTempo->FieldByName(QStringLiteral("KmParada")).AsFloat(), 2);
}

class Importacao : public KmTempoItem {
protected:
    // A set of another schedule of the line at 09:00 with stops at the route points and, per route
    // point, its stored differences (stop km, stop minutes, running-time minutes added); its id.
    static int Origem(std::initializer_list<std::tuple<int, double, int, int>> paradas, const char* hora = "09:00")
    {
        const int horario = Horario(hora);
        Exec(QStringLiteral("INSERT INTO HorarioKmTempo (Horario_Id, Descricao) VALUES (:H, 'ORIGEM')"),
             {{"H", horario}});
        const int conjunto = UltimoId();
        for (const auto& [complemento, kmParada, tempoParada, tempoPercurso] : paradas) {
            const int item = Parada(horario, complemento);
            Exec(QStringLiteral(
                     "INSERT INTO HorarioKmTempoItem (HorarioKmTempo_Id, HorarioItem_Id, KmParada, TempoParada,"
                     " TempoPercurso, TempoDesvioChegada, TempoDesvioSaida) VALUES (:K, :I, :KP, :TP, :T, 0, 0)"),
                 {{"K", conjunto}, {"I", item}, {"KP", kmParada}, {"TP", tempoParada}, {"T", tempoPercurso}});
        }
        return conjunto;
    }
};

// "Importar" onto a schedule that starts at the garage: the source's stops match by route point and
// kilometre from the first stop, the running times carried from the first match; unmatched stops
// keep their values, and nothing is stored until "Salvar".
TEST_F(Importacao, Importar)
{
    const struct {
        const char* caso;
        std::vector<std::tuple<int, double, int, int>> origem;
        const char* grade;
    } casos[] = {
        {"every stop of the source, its origin unmatched",
         {{1, 0, 0, 0}, {2, 1, 10, 5}, {3, 0, 0, 15}},
         "0003/0/0/1/0/0/0/0/10/0/0 0002/90/0/0/0/91/90/0/0/0/100"},
        {"the first match at the last stop",
         {{1, 0, 0, 0}, {3, 0, 7, 20}},
         "0003/0/0/0/0/0/0/0/0/0/0 0002/90/0/0/0/90/80/0/7/0/80"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        Exec(QStringLiteral("DELETE FROM HorarioKmTempoItem"));
        int origem = 0;
        switch (c.origem.size()) {
        case 3: origem = Origem({c.origem[0], c.origem[1], c.origem[2]}); break;
        default: origem = Origem({c.origem[0], c.origem[1]}); break;
        }
        auto dlg = Abrir({2, 3});
        dlg->ImportarKmTempo(origem);
        EXPECT_EQ(Grade(*dlg->cdsKmTempo), QString::fromLatin1(c.grade));
        EXPECT_TRUE(dlg->navSalvar->isEnabled());
        EXPECT_TRUE(dlg->navCancelar->isEnabled());
        EXPECT_EQ(Gravado(), QString());
        Exec(QStringLiteral("DELETE FROM HorarioKmTempo WHERE Id = :K"), {{"K", origem}});
    }
}

// The list offers the sets of the other schedules of the same line code and direction only.
TEST_F(Importacao, ListaOsConjuntosDaMesmaLinhaESentido)
{
    const int mesma = Origem({{2, 0, 0, 0}, {3, 0, 0, 30}}, "09:00");
    const int outraLinha = Horario("10:00", false, kLinhaEncomenda);
    Exec(QStringLiteral("INSERT INTO HorarioKmTempo (Horario_Id, Descricao) VALUES (:H, 'OUTRA')"),
         {{"H", outraLinha}});
    auto dlg = Abrir({2, 3});
    int linhas = -1;
    whenModal([&](QWidget* w) {
        linhas = w->findChild<QAbstractItemView*>(QStringLiteral("Grid"))->model()->rowCount();
        w->findChild<QPushButton*>(QStringLiteral("btnOk"))->click();
        Processar();
    });
    dlg->navImportarClick();
    EXPECT_EQ(linhas, 1);
    EXPECT_EQ(Grade(*dlg->cdsKmTempo), QStringLiteral("0003/0/0/0/0/0/0/0/0/0/0 0002/90/0/0/0/90/110/0/0/0/110"));
    (void)mesma;
}

// "Simular viagem" from the screen passes the save question first: Cancel keeps the user on the
// screen with nothing run; Yes stores the set, then the registry's simulation asks its date.
TEST_F(KmTempoItem, SimularViagemPassaPelaPerguntaDeSalvar)
{
    auto dlg = Abrir({1, 2, 3});
    EXPECT_FALSE(Editar(*dlg, "0002", {{"TempoPercurso", "1:40"}}));
    bool perguntouData = false;
    {
        Mensagens m;
        m.respostas = {mrCancel};
        dlg->navSimularClick();
        EXPECT_EQ(m.textos, QStringList{QStringLiteral("Deseja salvar as alterações?")});
    }
    EXPECT_TRUE(dlg->navSalvar->isEnabled());
    EXPECT_EQ(Gravado(), QString());
    whenModal([&](QWidget* data) {
        perguntouData = data->windowTitle() == QStringLiteral("Simular viagem");
        closeIfOpen(*qobject_cast<QDialog*>(data));
    });
    {
        Mensagens m;
        m.respostas = {mrYes};
        dlg->navSimularClick();
    }
    Processar();
    EXPECT_TRUE(perguntouData);
    EXPECT_EQ(Gravado(), QStringLiteral("%1/-/0/0.00/-/0/0/10").arg(m_paradas[2]));
}

// The set-based save writes the audit rows the posts of the stops would: every value of a new
// row, the changed values of a stored one, every value of a deleted one; a failed save none.
TEST_F(KmTempoItem, SalvarAudita)
{
    Exec(QStringLiteral("DELETE FROM Historico.Historico WHERE Entidade = 'HorarioKmTempoItem'"));
    auto dlg = Abrir({1, 2, 3});
    const auto auditado = [] {
        return Lista(
            QStringLiteral("SELECT CONCAT(LEFT(Operacao, 1), ':', Atributo, '=', Valor) FROM Historico.Historico"
                           " WHERE Entidade = 'HorarioKmTempoItem' ORDER BY Id"));
    };
    const auto chaves = [] {
        return Contar(QStringLiteral("SELECT COUNT(DISTINCT Chave) FROM Historico.Historico"
                                     " WHERE Entidade = 'HorarioKmTempoItem'"));
    };
    EXPECT_FALSE(Editar(*dlg, "0003", {{"KmParada", "1,5"}, {"TempoParada", "0:10"}}));
    dlg->SalvarKmTempo();
    const int id = Contar(QStringLiteral("SELECT Id FROM HorarioKmTempoItem"));
    EXPECT_EQ(auditado(), QStringLiteral("I:HorarioKmTempo_Id=%1|I:HorarioItem_Id=%2|I:KmDesvioChegada=|"
                                         "I:TempoDesvioChegada=0|I:KmParada=1.5|I:KmDesvioSaida=|I:TempoDesvioSaida=0|"
                                         "I:TempoParada=10|I:TempoPercurso=0")
                              .arg(m_conjunto)
                              .arg(m_paradas[1]));
    Exec(QStringLiteral("DELETE FROM Historico.Historico WHERE Entidade = 'HorarioKmTempoItem'"));

    EXPECT_FALSE(Editar(*dlg, "0003", {{"KmParada", "2"}}));
    EXPECT_FALSE(Editar(*dlg, "0002", {{"TempoPercurso", "1:40"}}));
    Exec(QStringLiteral("CREATE TRIGGER TesteFalha BEFORE INSERT ON HorarioKmTempoItem FOR EACH ROW"
                        " SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'falha de teste'"));
    EXPECT_TRUE(Erro([&] { dlg->SalvarKmTempo(); }));
    Exec(QStringLiteral("DROP TRIGGER TesteFalha"));
    EXPECT_EQ(auditado(), QString());
    dlg->SalvarKmTempo();
    EXPECT_EQ(auditado().split(QLatin1Char('|')).mid(0, 1), QStringList{QStringLiteral("A:KmParada=2")});
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Historico.Historico WHERE Entidade = 'HorarioKmTempoItem'"
                                    " AND Operacao = 'Alteracao' AND Chave = :C"),
                     {{"C", id}}),
              1);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Historico.Historico WHERE Entidade = 'HorarioKmTempoItem'"
                                    " AND Operacao = 'Inclusao'")),
              9);
    Exec(QStringLiteral("DELETE FROM Historico.Historico WHERE Entidade = 'HorarioKmTempoItem'"));

    EXPECT_FALSE(Editar(*dlg, "0003", {{"KmParada", "0"}, {"TempoParada", "0:00"}}));
    dlg->SalvarKmTempo();
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Historico.Historico WHERE Entidade = 'HorarioKmTempoItem'"
                                    " AND Operacao = 'Exclusao' AND Chave = :C"),
                     {{"C", id}}),
              9);
    EXPECT_EQ(chaves(), 1);
}

} // namespace horarios
