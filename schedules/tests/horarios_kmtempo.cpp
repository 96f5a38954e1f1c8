// The schedule's km/time sets: the first one's proposed description, the copy of a set with its
// stop values and no period (nothing left when it fails), and a set deleted with its values and
// its periods.

#include "Formats.h"
#include "KyDB.h"
#include "uServicosViagem.h"

#include <QAction>

#include <memory>

#include "horarios_apoio.h"

namespace horarios {

// Drives the schedule form's km/time dataset and menu action against the test database, checking
// both what the form shows and which rows remain. The first test is one chain: the set it creates
// is the source for the refused, accepted and failed clones and is then deleted, so each row count
// depends on the steps before it. The second test puts a recording console in the service registry
// and reads back the arguments the menu action passes to it.
class KmTempo : public HorarioTeste {};

TEST_F(KmTempo, ClonarEExcluir)
{
    const int h = Horario();
    const int p1 = Parada(h, 1);
    const int p3 = Parada(h, 3);
    TFCadHorario* form = Abrir(h);
    TKyZDataSet& ds = *form->dsHorarioKmTempo;
    ds.Open();
    // With no set there is no current record to copy, so cloning stays disabled until the first
    // Post.
    EXPECT_FALSE(form->navKmTempoClonar->isEnabled());
    ds.Append();
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Descricao")).AsString(), QStringLiteral("Km e tempos padrão do horário"));
    ds.Post();
    EXPECT_TRUE(form->navKmTempoClonar->isEnabled());
    ds.Append();
    // The description is proposed only while the schedule has no set; with one already posted, a
    // new record starts with a null one.
    EXPECT_TRUE(ds.FieldByName(QStringLiteral("Descricao")).IsNull());
    ds.Cancel();
    ds.First();
    const int origem = ds.FieldByName(QStringLiteral("Id")).AsInteger();
    // One row has a null stop time, the other a null km and a negative travel time, so the copy is
    // tried with more than plain positive values.
    Exec(QStringLiteral("INSERT INTO HorarioKmTempoItem (HorarioKmTempo_Id, HorarioItem_Id, KmParada, TempoPercurso,"
                        " TempoParada) VALUES (:C, :A, 1.5, 5, NULL), (:C, :B, NULL, -3, 10)"),
         {{"C", origem}, {"A", p1}, {"B", p3}});
    // The source needs a period of its own, or finding none on the copy would prove nothing.
    Periodo("HorarioKmTempoVigencia", "HorarioKmTempo_Id", origem, QStringLiteral("NULL"), QStringLiteral("NULL"));

    // CONCAT_WS skips null columns, where CONCAT would turn the whole item null and GROUP_CONCAT
    // would then drop it from the comparison.
    const QString itens = QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS('/', HorarioItem_Id, KmParada, TempoPercurso, "
                                         "TempoParada) ORDER BY HorarioItem_Id)"
                                         " FROM HorarioKmTempoItem WHERE HorarioKmTempo_Id = :C");
    {
        Mensagens m(mrNo);
        form->navKmTempoClonarClick();
        EXPECT_EQ(m.textos, QStringList{QStringLiteral("Deseja clonar este registro?")});
        EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM HorarioKmTempo")), 1);
    }
    {
        Mensagens m(mrYes);
        form->navKmTempoClonarClick();
    }
    // A successful clone leaves the dataset on the new set, so the current Id is the copy's.
    const int copia = ds.FieldByName(QStringLiteral("Id")).AsInteger();
    EXPECT_NE(copia, origem);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Descricao")).AsString(),
              QStringLiteral("Cópia de Km e tempos padrão do horário"));
    EXPECT_EQ(Texto(itens, {{"C", copia}}), Texto(itens, {{"C", origem}}));
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM HorarioKmTempoVigencia WHERE HorarioKmTempo_Id = :C"),
                     {{"C", copia}}),
              0);

    // The items' copy is refused: neither the set nor any item stays.
    Exec(QStringLiteral("CREATE TRIGGER TesteFalha BEFORE INSERT ON HorarioKmTempoItem FOR EACH ROW"
                        " SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'falha de teste'"));
    // Cloning acts on the current record, which is still the copy, so the cursor goes back to the
    // source first.
    ds.Locate(QStringLiteral("Id"), Variant(origem));
    {
        Mensagens m(mrYes);
        EXPECT_TRUE(Erro([&] { form->navKmTempoClonarClick(); }));
    }
    // The trigger belongs to the table, not to this test, and would make later item inserts fail
    // too.
    Exec(QStringLiteral("DROP TRIGGER TesteFalha"));
    // Two sets of two items each, the source and the first copy, are what stood before the failed
    // attempt.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM HorarioKmTempo")), 2);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM HorarioKmTempoItem")), 4);
    EXPECT_EQ(ds.RecordCount(), 2);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Id")).AsInteger(), origem);

    // The source set goes with its items and its period; the copy keeps its own.
    {
        Mensagens m(mrYes);
        ds.Delete();
    }
    // Expected are the copy's Id alone, its 2 items, 2 items in the whole table (none left from
    // the source) and 0 periods, as the only one was the source's.
    EXPECT_EQ(Texto(QStringLiteral("SELECT CONCAT((SELECT GROUP_CONCAT(Id) FROM HorarioKmTempo), '|',"
                                   " (SELECT COUNT(*) FROM HorarioKmTempoItem WHERE HorarioKmTempo_Id = :C), '|',"
                                   " (SELECT COUNT(*) FROM HorarioKmTempoItem), '|', (SELECT COUNT(*) FROM Vigencia))"),
                    {{"C", copia}}),
              QStringLiteral("%1|2|2|0").arg(copia));
}

// "Atualizar tempos das viagens" is offered only while the trip console is in the program, and
// opens it on the schedule's normal trips from today with no end.
TEST_F(KmTempo, AtualizarTemposDasViagensAbreOConsoleDeViagens)
{
    // The registration is shared beyond this test, so it is cleared first to start without a
    // console.
    TServico<TExibirConsViagem>::Remover();
    TFCadHorario* form = Abrir(Horario("08:30"));
    EXPECT_FALSE(form->mniKmTempoAtualizarViagens->isVisible());
    EXPECT_FALSE(form->mniKmTempoAtualizarViagens->isEnabled());

    // Records the six arguments in call order; it keeps a reference, so the list must outlive it.
    class Console : public TExibirConsViagem {
    public:
        explicit Console(QStringList& Valores) : m_valores(Valores) {}
        void Abrir(const QString& Linha, const QString& Hora, const QString& Sentido, const QString& Tipo,
                   const QString& Inicio, const QString& Fim) override
        {
            m_valores << Linha << Hora << Sentido << Tipo << Inicio << Fim;
        }

    private:
        QStringList& m_valores;
    };
    QStringList valores;
    TServico<TExibirConsViagem>::Registrar(std::make_unique<Console>(valores));
    // The form was opened before the console was registered, so the action has to follow the
    // registry while the form is open.
    EXPECT_TRUE(form->mniKmTempoAtualizarViagens->isVisible());
    EXPECT_TRUE(form->mniKmTempoAtualizarViagens->isEnabled());
    form->mniKmTempoAtualizarViagens->trigger();
    TServico<TExibirConsViagem>::Remover();
    EXPECT_EQ(valores, QStringList({QStringLiteral("00100"), QStringLiteral("08:30"), QStringLiteral("Ida"),
                                    QStringLiteral("Normal"), DateToStr(TDateTime::today()), QString()}));
}

} // namespace horarios
