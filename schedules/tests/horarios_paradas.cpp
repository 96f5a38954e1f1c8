// The stops of a schedule: the stop choice written in one transaction, the stops page with the
// km and times of the trips subsystem, the stop delete with everything of the stop, and the km
// and times valid on a date.

#include "KyDB.h"
#include "KyDBClient.h"
#include "uConsKmTempo.h"
#include "uConsultaDlg.h"
#include "KyDB.h"
#include "uHorarioItemDlg.h"
#include "uHorarioUnidadeEmbarque.h"
#include "uViagens.h"

#include "horarios_apoio.h"

#include <memory>

namespace horarios {

class Paradas : public HorarioTeste {
protected:
    void SetUp() override
    {
        HorarioTeste::SetUp();
        // A route point the line passes only on the way back.
        Exec(QStringLiteral("INSERT INTO Seccionamento (Id, Codigo, Nome, Tipo, Localidade_Id) VALUES (4, '0004',"
                            " 'RETORNO', 'Agência', 1)"));
        Exec(QStringLiteral(
            "INSERT INTO ComplementoRota (Id, Rota_Id, Seccionamento_Id, KmPercurso) VALUES (4, 1, 4, 50)"));
        Exec(QStringLiteral("INSERT INTO LinhaKmTempo (ItinerarioLinhaRota_Id, ComplementoRota_Id, Sentido, KmPercurso,"
                            " TempoPercurso) VALUES (1, 4, 'Volta', 50, 45)"));
        TServico<TServicosViagem>::Remover();
        RegistrarViagens();
    }
    void TearDown() override
    {
        HorarioTeste::TearDown();
        // What RegistrarViagens registered goes too, so later tests see the schedules alone.
        RemoverServicosViagens();
    }

    static int Conjunto(int horario, const char* descricao = "PADRAO")
    {
        Exec(QStringLiteral("INSERT INTO HorarioKmTempo (Horario_Id, Descricao) VALUES (:H, :D)"),
             {{"H", horario}, {"D", QString::fromLatin1(descricao)}});
        return UltimoId();
    }
    // The codes of the dataset's rows in its order, then the values of the fields asked.
    static QString Linhas(DataSet& d, std::initializer_list<const char*> campos)
    {
        QStringList r;
        for (d.First(); !d.Eof(); d.Next()) {
            QStringList l;
            for (const char* c : campos)
                l << d.FieldByName(QLatin1String(c)).AsString();
            r << l.join(QLatin1Char('/'));
        }
        return r.join(QLatin1Char(','));
    }
    static std::unique_ptr<TFHorarioItemDlg> Escolha(TFCadHorario* form)
    {
        std::unique_ptr<TFHorarioItemDlg> dlg(CreateForm<TFHorarioItemDlg>());
        dlg->FFormHorario = form;
        dlg->Preparar();
        return dlg;
    }
    static std::optional<QString> Fechar(TFHorarioItemDlg& dlg, int resultado)
    {
        dlg.setModalResult(resultado);
        bool pode = true;
        return Erro([&] { dlg.FormCloseQuery(pode); });
    }
    static void Mover(TFHorarioItemDlg& dlg, DataSet* de, int complemento)
    {
        ASSERT_TRUE(de->Locate(QStringLiteral("ComplementoRota_Id"), Variant(complemento)));
        if (de == dlg.CDS1)
            dlg.btnParaLista2Click();
        else
            dlg.btnParaLista1Click();
    }
};

// The lists offer only the points the line has in the schedule's direction; Cancel writes
// nothing; a stop moved out and back keeps its row; a refused delete takes the whole choice
// back, the lists as the user left them.
TEST_F(Paradas, EscolhaDeParadas)
{
    const int h = Horario();
    Conjunto(h);
    const int p1 = Parada(h, 1);
    const int p3 = Parada(h, 3);
    Periodo("HorarioItemDetalhe", "HorarioItem_Id", p1, QStringLiteral("CURRENT_DATE"), QStringLiteral("NULL"));
    TFCadHorario* form = Abrir(h);
    form->dsHorarioItem->Open();
    const QString paradas = QStringLiteral("SELECT GROUP_CONCAT(Id, ':', ComplementoRota_Id ORDER BY Id)"
                                           " FROM HorarioItem WHERE Horario_Id = :H");
    const QString antes = Texto(paradas, {{"H", h}});

    auto dlg = Escolha(form);
    EXPECT_EQ(Linhas(*dlg->CDS1, {"Codigo"}), QStringLiteral("0003"));
    EXPECT_EQ(Linhas(*dlg->CDS2, {"Codigo", "LinhaKmPercurso"}), QStringLiteral("0001/0,0002/100"));
    dlg->btnTodosParaLista1Click();
    EXPECT_FALSE(Fechar(*dlg, mrCancel));
    EXPECT_EQ(Texto(paradas, {{"H", h}}), antes);

    dlg = Escolha(form);
    Mover(*dlg, dlg->CDS2, 3);
    Mover(*dlg, dlg->CDS1, 3);
    Mover(*dlg, dlg->CDS1, 2);
    EXPECT_FALSE(Fechar(*dlg, mrOk));
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM HorarioItem WHERE Horario_Id = :H AND Id IN (:A, :B)"),
                     {{"H", h}, {"A", p1}, {"B", p3}}),
              2);
    EXPECT_EQ(Linhas(*form->dsHorarioItem, {"Seccionamento_Codigo"}), QStringLiteral("0001,0003,0002"));

    // The second delete is refused: the first one and its periods come back.
    const QString tudo =
        QStringLiteral("SELECT CONCAT((SELECT GROUP_CONCAT(Id ORDER BY Id) FROM HorarioItem), '|',"
                       " (SELECT COUNT(*) FROM HorarioItemDetalhe), '|', (SELECT COUNT(*) FROM Vigencia))");
    const QString gravado = Texto(tudo);
    Exec(QStringLiteral("CREATE TRIGGER TesteFalha BEFORE DELETE ON HorarioItem FOR EACH ROW"
                        " IF OLD.ComplementoRota_Id = 3 THEN"
                        " SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'falha de teste'; END IF"));
    dlg = Escolha(form);
    Mover(*dlg, dlg->CDS2, 1);
    Mover(*dlg, dlg->CDS2, 3);
    EXPECT_TRUE(Fechar(*dlg, mrOk).value_or(QString()).contains(QStringLiteral("falha de teste")));
    Exec(QStringLiteral("DROP TRIGGER TesteFalha"));
    EXPECT_EQ(Texto(tudo), gravado);
    EXPECT_EQ(Linhas(*dlg->CDS1, {"Codigo"}), QStringLiteral("0001,0002"));
    EXPECT_EQ(form->dsHorarioItem->RecordCount(), 3);
}

// Km/time values for the stops grid from a service that knows only some of the stops.
class SoPrimeira : public TServicosViagem {
public:
    bool LocalizarHorario(THorario&, const QString&) override { return false; }
    std::vector<TKmTempoParada> KmTempoHorario(SqlConnection&, int) override
    {
        TKmTempoParada p;
        p.ComplementoRota_Id = 1;
        p.KmPercurso = 1.5;
        p.TempoTotal = 75;
        return {p};
    }
    std::vector<TKmTempoParada> KmTempoHorarioData(SqlConnection&, int, const TDateTime&) override { return {}; }
};

// Without a km/time set the grid is empty; with one each stop takes the engine's values, a stop
// the engine does not return shows empty cells; the conductor column follows the schedule.
TEST_F(Paradas, PaginaParadas)
{
    const int h = Horario();
    Parada(h, 1);
    Parada(h, 3);
    TFCadHorario* form = Abrir(h);
    form->dsHorarioItem->Open();
    EXPECT_EQ(form->dsHorarioItem->RecordCount(), 0);
    form->dsHorarioItem->Close();

    Conjunto(h);
    form->dsHorarioItem->Open();
    EXPECT_EQ(Linhas(*form->dsHorarioItem, {"Seccionamento_Codigo", "KmPercurso", "TempoPercurso", "TempoTotal"}),
              QStringLiteral("0001/0/0/0,0002/100/90/90"));
    form->dsHorarioItem->Close();

    TServico<TServicosViagem>::Remover();
    TServico<TServicosViagem>::Registrar(std::make_unique<SoPrimeira>());
    form->dsHorarioItem->Open();
    EXPECT_EQ(Linhas(*form->dsHorarioItem, {"Seccionamento_Codigo", "KmPercurso", "TempoTotal", "KmTotal"}),
              QStringLiteral("0001/1,5/75/0,0002///"));

    form->dsHorarioItemDetalhe->Open();
    EXPECT_FALSE(form->dsHorarioItemDetalhe->FieldByName(QStringLiteral("TrocaCobrador")).Visible());
    form->dsHorarioItemDetalhe->Close();
    Exec(QStringLiteral("UPDATE Horario SET Intermediario = 1 WHERE Id = :H"), {{"H", h}});
    form->dsMestre->RefreshRecord();
    form->dsHorarioItemDetalhe->Open();
    EXPECT_TRUE(form->dsHorarioItemDetalhe->FieldByName(QStringLiteral("TrocaCobrador")).Visible());
}

// A stop goes with its periods and its values in every km/time set; the other stop keeps its own.
TEST_F(Paradas, ExcluirParada)
{
    const int h = Horario();
    const int a = Conjunto(h, "A");
    const int b = Conjunto(h, "B");
    const int p1 = Parada(h, 1);
    const int p3 = Parada(h, 3);
    for (int conjunto : {a, b})
        for (int parada : {p1, p3})
            Exec(QStringLiteral("INSERT INTO HorarioKmTempoItem (HorarioKmTempo_Id, HorarioItem_Id, TempoPercurso)"
                                " VALUES (:C, :P, 5)"),
                 {{"C", conjunto}, {"P", parada}});
    Periodo("HorarioItemDetalhe", "HorarioItem_Id", p1, QStringLiteral("CURRENT_DATE"), QStringLiteral("NULL"));
    Periodo("HorarioItemDetalhe", "HorarioItem_Id", p3, QStringLiteral("CURRENT_DATE"), QStringLiteral("NULL"), true);
    TFCadHorario* form = Abrir(h);
    form->dsHorarioItem->Open();
    ASSERT_TRUE(form->dsHorarioItem->Locate(QStringLiteral("Id"), Variant(p3)));
    form->dsHorarioItem->Delete();
    EXPECT_EQ(Texto(QStringLiteral(
                  "SELECT CONCAT((SELECT GROUP_CONCAT(DISTINCT HorarioItem_Id) FROM HorarioKmTempoItem), '|',"
                  " (SELECT COUNT(*) FROM HorarioKmTempoItem), '|', (SELECT GROUP_CONCAT(HorarioItem_Id)"
                  " FROM HorarioItemDetalhe), '|', (SELECT COUNT(*) FROM Vigencia), '|',"
                  " (SELECT COUNT(*) FROM VigenciaCancel), '|', (SELECT GROUP_CONCAT(Id) FROM HorarioItem))")),
              QStringLiteral("%1|2|%1|1|0|%1").arg(p1));
}

// "Km/tempo" lists the stops served on the date chosen, with the dated engine's values.
TEST_F(Paradas, KmTempoNaData)
{
    const int h = Horario();
    const int c = Conjunto(h);
    Periodo("HorarioKmTempoVigencia", "HorarioKmTempo_Id", c, QStringLiteral("NULL"), QStringLiteral("NULL"));
    const int p1 = Parada(h, 1);
    const int p3 = Parada(h, 3);
    Periodo("HorarioItemDetalhe", "HorarioItem_Id", p1, QStringLiteral("CURRENT_DATE"), QStringLiteral("NULL"));
    Periodo("HorarioItemDetalhe", "HorarioItem_Id", p3, QStringLiteral("CURRENT_DATE + INTERVAL 1 DAY"),
            QStringLiteral("NULL"));
    TFCadHorario* form = Abrir(h);
    QString vistos;
    whenModal([&](QWidget* data) {
        whenModal(
            [&](QWidget* w) {
                if (auto* f = qobject_cast<TFConsKmTempo*>(w)) {
                    vistos = Linhas(*f->cdsResultado, {"Codigo", "KmPercurso"});
                    f->setModalResult(mrOk);
                }
            },
            data);
        data->findChild<QPushButton*>(QStringLiteral("BtnOk"))->click();
    });
    form->navItemKmTempoClick();
    Processar();
    EXPECT_EQ(vistos, QStringLiteral("0001/0"));

    Exec(QStringLiteral("DELETE FROM HorarioItemDetalhe"));
    Exec(QStringLiteral("DELETE FROM HorarioItem"));
    whenModal([](QWidget* data) { data->findChild<QPushButton*>(QStringLiteral("BtnOk"))->click(); });
    EXPECT_EQ(Erro([&] { form->navItemKmTempoClick(); }), QStringLiteral("Nenhum registro encontrado."));
}

} // namespace horarios

namespace horarios {

// The simulation on 10 January 2030: the reference stop's locality is in the second of its two
// yearly daylight-saving periods (the first one listed does not hold the date), the destination
// lies an hour behind without daylight saving, and the garage is not served on the date.
TEST_F(Paradas, SimularViagem)
{
    Exec(QStringLiteral("UPDATE Localidade SET FusoHorario = 0 WHERE Id = 1"));
    Exec(QStringLiteral("INSERT INTO Localidade (Id, Nome, UF_Id, FusoHorario) VALUES (2, 'ZZ OESTE', 2, -60)"));
    Exec(QStringLiteral("UPDATE Seccionamento SET Localidade_Id = 2 WHERE Id = 2"));
    Exec(QStringLiteral("INSERT INTO HorarioVerao (Id, Descricao, DataInicial, HoraInicial, DataFinal, HoraFinal,"
                        " DiferencaFuso) VALUES (1, 'B', '2030-10-01', '00:00', '2031-02-15', '23:59', 60),"
                        " (2, 'A', '2029-10-01', '00:00', '2030-02-15', '23:59', 60)"));
    Exec(QStringLiteral("INSERT INTO HorarioVeraoLocalidade (HorarioVerao_Id, Localidade_Id) VALUES (1, 1), (2, 1)"));
    const int h = Horario("08:00");
    const int p1 = Parada(h, 1);
    const int p2 = Parada(h, 2);
    const int p3 = Parada(h, 3);
    Periodo("HorarioItemDetalhe", "HorarioItem_Id", p1, QStringLiteral("'2030-01-01'"), QStringLiteral("NULL"));
    Periodo("HorarioItemDetalhe", "HorarioItem_Id", p2, QStringLiteral("'2030-02-01'"), QStringLiteral("NULL"));
    Periodo("HorarioItemDetalhe", "HorarioItem_Id", p3, QStringLiteral("'2030-01-01'"), QStringLiteral("NULL"));
    TFCadHorario* form = Abrir(h);
    const QString gravado =
        QStringLiteral("SELECT CONCAT((SELECT COUNT(*) FROM Viagem), '|',"
                       " (SELECT COUNT(*) FROM HorarioKmTempoItem), '|', (SELECT COUNT(*) FROM Vigencia))");
    const QString antes = Texto(gravado);
    QString titulo, vistos;
    whenModal([&](QWidget* data) {
        whenModal(
            [&](QWidget* w) {
                auto* f = qobject_cast<TFConsultaDlg*>(w);
                if (!f)
                    return;
                titulo = f->windowTitle();
                vistos = Linhas(*f->DataSource->DataSet(),
                                {"Codigo", "TempoPercurso", "TempoPercursoTrecho", "DataHoraChegada", "DataHoraSaida"});
                f->setModalResult(mrOk);
            },
            data);
        data->findChild<QLineEdit*>()->setText(QStringLiteral("10/01/2030"));
        data->findChild<QPushButton*>(QStringLiteral("BtnOk"))->click();
    });
    form->SimularViagem();
    Processar();
    EXPECT_EQ(titulo, QStringLiteral("Simulação de viagem em 10/01/2030"));
    EXPECT_EQ(vistos, QStringLiteral("0001/0/0/10/01/2030 08:00:00/10/01/2030 08:00:00,"
                                     "0002/90/90/10/01/2030 07:30:00/10/01/2030 07:30:00"));
    EXPECT_EQ(Texto(gravado), antes);
}

} // namespace horarios

namespace horarios {

// The boarding units list the stop current when the screen opened, and a new one belongs to it
// even when the registry moved on; a typed code fills the section.
TEST_F(Paradas, UnidadesDeEmbarque)
{
    const int h = Horario();
    Exec(QStringLiteral("INSERT INTO HorarioKmTempo (Horario_Id, Descricao) VALUES (:H, 'PADRAO')"), {{"H", h}});
    const int p1 = Parada(h, 1);
    const int p3 = Parada(h, 3);
    Exec(QStringLiteral("INSERT INTO HorarioItemEmbarqueAlternativo (HorarioItem_Id, Seccionamento_Id) VALUES (:P, 3)"),
         {{"P", p1}});
    TFCadHorario* form = Abrir(h);
    form->dsHorarioItem->Open();
    ASSERT_TRUE(form->dsHorarioItem->Locate(QStringLiteral("Id"), Variant(p3)));
    std::unique_ptr<TFHorarioUnidadeEmbarque> dlg(CreateForm<TFHorarioUnidadeEmbarque>());
    dlg->FFormHorario = form;
    dlg->Preparar();
    TKyZDataSet& ds = *dlg->dsUnidadeEmbarque;
    EXPECT_EQ(ds.RecordCount(), 0);
    form->dsHorarioItem->Locate(QStringLiteral("Id"), Variant(p1));
    ds.Append();
    EXPECT_TRUE(Erro([&] { ds.FieldByName(QStringLiteral("Seccionamento_Codigo")).setText(QStringLiteral("9")); }));
    ds.FieldByName(QStringLiteral("Seccionamento_Codigo")).setText(QStringLiteral("1"));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Seccionamento_Nome")).AsString(), QStringLiteral("ORIGEM"));
    ds.Post();
    EXPECT_EQ(Texto(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(HorarioItem_Id, ':', Seccionamento_Id) ORDER BY Id)"
                                   " FROM HorarioItemEmbarqueAlternativo")),
              QStringLiteral("%1:3,%2:1").arg(p1).arg(p3));
}

} // namespace horarios
