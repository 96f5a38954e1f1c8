// The line picker with its schedule list and the schedule dialog offscreen: the schedules follow
// the current line, go with their line, "Limpar" of the schedules asks nothing and of the lines
// asks first; the lines and schedules as the statement's condition (listed schedules of one line,
// all of another); the dialog listing nothing without a line, every confirmed schedule of a line in
// departure order with "Todas", and refusing Finish with nothing marked.

#include "operacional_apoio.h"

#include "KyJvWizard.h"
#include "KyMessageBox.h"
#include "KyStdCtrls.h"
#include "KywwDBNavigator.h"
#include "uBaseAss.h"
#include "uConsHorarioListaDlg.h"
#include "uPaginaGrupoLinha.h"
#include "ListaAgencias.h"

namespace operacional {
namespace {

class TFListasTeste : public TFBaseAss {
public:
    explicit TFListasTeste(QWidget* AOwner = nullptr) : TFBaseAss(AOwner)
    {
        Linhas = new TPaginaGrupoLinha(this, {.Avulsa = true, .Horarios = true});
    }
    TPaginaGrupoLinha* Linhas = nullptr;
};

class ListasLinhas : public Operacional {
protected:
    void SetUp() override
    {
        Operacional::SetUp();
        KyTestDb::instance().exec(QStringList{
            "UPDATE Horario SET Seccionamento_Id_Referencia = 1",
            // Not listed by the dialog: one not confirmed, one without a reference section.
            "INSERT INTO Horario (Id, Linha_Id, Sentido, HoraSaida, TipoVeiculo_Id, Confirmado,"
            " Seccionamento_Id_Referencia) VALUES (5, 1, 'Volta', '06:00', 1, 0, 1), (6, 1, 'Volta', '07:00', 1, 1, "
            "NULL)",
        });
    }
    static std::vector<THorarios> Horarios(std::initializer_list<int> ids)
    {
        std::vector<THorarios> r;
        for (int id : ids)
            r.push_back({.Id = id,
                         .Descricao = QStringLiteral("H%1").arg(id),
                         .HoraSaida = TDateTime::fromTime(8, 0),
                         .Sentido = QStringLiteral("Ida"),
                         .Categoria_Codigo = QStringLiteral("CV"),
                         .Categoria_Descricao = QStringLiteral("CONV")});
        return r;
    }
};

TEST_F(ListasLinhas, SchedulesFollowTheirLine)
{
    auto* f = new TFListasTeste;
    f->FormCreate();
    TPaginaGrupoLinha& p = *f->Linhas;
    EXPECT_EQ(Erro([&] { p.AdicionarHorarios(); }), QStringLiteral("É obrigatório informar o grupo de linha."));
    AdicionarLinhasGrupo(*p.cdsGrupoLinha, C(),
                         {.Id = 2, .Descricao = "ZZ GRUPO B", .Empresa_Codigo = "", .Empresa_NomeUsual = ""});
    TKyClientDataSet& h = *p.cdsHorarioPorLinha;
    ASSERT_TRUE(p.cdsGrupoLinha->Locate(QStringLiteral("Id"), Variant(1)));
    EXPECT_EQ(AdicionarHorariosLinha(h, 1, QStringLiteral("00100"), Horarios({1, 3})), 2);
    EXPECT_EQ(AdicionarHorariosLinha(h, 1, QStringLiteral("00100"), Horarios({3})), 0) << "a schedule again: skipped";
    ASSERT_TRUE(p.cdsGrupoLinha->Locate(QStringLiteral("Id"), Variant(2)));
    EXPECT_EQ(h.RecordCount(), 0) << "the schedules shown are the current line's";
    AdicionarHorariosLinha(h, 2, QStringLiteral("00200"), Horarios({4}));
    ASSERT_TRUE(p.cdsGrupoLinha->Locate(QStringLiteral("Id"), Variant(1)));
    EXPECT_EQ(h.RecordCount(), 2);

    // The condition: with schedules under both lines, only those; with none under 00200, all of it.
    SqlBinds binds;
    EXPECT_EQ(p.Condicao(binds), QStringLiteral("(Horario.Id IN (:ListaHorario0, :ListaHorario1, :ListaHorario2))"));
    {
        KyMessageResponder nada{};
        ASSERT_TRUE(p.cdsGrupoLinha->Locate(QStringLiteral("Id"), Variant(2)));
        p.LimparHorarios();
        EXPECT_TRUE(nada.shown().isEmpty()) << "asks nothing";
    }
    Viagem(1, 3);
    Viagem(2, 3);
    Viagem(3, 3);
    Viagem(4, 3);
    TKyClientDataSet horario, viagem;
    TDemoPorHorario demo(horario, viagem);
    PrepararKmHorario(demo);
    TParametrosKmHorario pk;
    pk.DataInicial = Dia(1);
    pk.DataFinal = Dia(31);
    pk.TipoRelatorio = 1;
    pk.Linhas = p.Ids();
    pk.Horarios = HorariosLista(h);
    ProcessarKmHorario(demo, C(), pk);
    QStringList r;
    for (horario.First(); !horario.Eof(); horario.Next())
        r << horario.FieldByName("Horario_Id").AsString() + u'/' + horario.FieldByName("QtdViagem1").AsString();
    EXPECT_EQ(r, (QStringList{"1/1", "3/1", "/2", "4/1", "/1", "/3"}))
        << "00100 keeps its listed schedules 1 and 3 (schedule 2 of the 08:00 key left out), 00200 all";

    // Deleting a line takes its schedules; "Limpar" of the lines asks, No keeps them.
    ASSERT_TRUE(p.cdsGrupoLinha->Locate(QStringLiteral("Id"), Variant(1)));
    p.cdsGrupoLinha->Delete();
    EXPECT_TRUE(HorariosLista(h).empty());
    {
        KyMessageResponder nao{mrNo};
        p.Limpar();
        EXPECT_EQ(p.cdsGrupoLinha->RecordCount(), 1);
    }
    {
        KyMessageResponder sim{mrYes};
        p.Limpar();
        EXPECT_TRUE(p.cdsGrupoLinha->IsEmpty());
    }
}

TEST_F(ListasLinhas, ScheduleDialog)
{
    auto* d = CreateForm<TFConsHorarioListaDlg>(nullptr);
    d->show();
    ASSERT_EQ(Erro([&] { d->Assistente->selectNextPage(); }), std::nullopt);
    EXPECT_EQ(d->cdsHorario->RecordCount(), 0) << "no line, no schedule";
    EXPECT_EQ(d->lblViagemQtd->text(), QStringLiteral("0 horário(s)"));
    d->Assistente->selectPriorPage();
    d->edtLinha_Codigo->setText(QStringLiteral("'9"));
    EXPECT_EQ(Erro([&] { d->Assistente->selectNextPage(); }),
              QStringLiteral("Linha não cadastrada ou indisponível: '9"));
    d->edtLinha_Codigo->setText(QStringLiteral("100"));
    ASSERT_EQ(Erro([&] { d->Assistente->selectNextPage(); }), std::nullopt);
    EXPECT_EQ(d->lblViagemQtd->text(), QStringLiteral("3 horário(s)"));
    // Finish with nothing marked stays, saying so.
    d->setModalResult(mrOk);
    bool fechar = true;
    EXPECT_EQ(Erro([&] { d->FormCloseQuery(fechar); }),
              QStringLiteral("Nenhum registro disponível para esta operação."));
    d->navHorarioTodos->click();
    fechar = true;
    EXPECT_EQ(Erro([&] { d->FormCloseQuery(fechar); }), std::nullopt);
    QStringList r;
    for (const THorarios& h : d->Escolhidos)
        r << QStringLiteral("%1 %2 %3 %4")
                 .arg(h.Id)
                 .arg(h.HoraSaida.toQTime().toString(QStringLiteral("hh:mm")), h.Sentido, h.Categoria_Descricao);
    EXPECT_EQ(r, (QStringList{"1 08:00 Ida CONV", "2 08:00 Ida CONV", "3 10:00 Ida CONV"}));
    // A direction narrows the list.
    d->setModalResult(mrNone);
    d->Assistente->selectPriorPage();
    d->cbxSentido->setItemIndex(2);
    ASSERT_EQ(Erro([&] { d->Assistente->selectNextPage(); }), std::nullopt);
    EXPECT_EQ(d->lblViagemQtd->text(), QStringLiteral("0 horário(s)")) << "schedule 6 has no reference section";
    delete d;
}

} // namespace
} // namespace operacional

namespace operacional {
namespace {

// The RMD types typed in their list, zero-filled, refused when unknown, each once, and the bound
// condition; a stop's code refused with the stops' own message, an agency's outside the user's
// sectors as unknown.
TEST_F(Operacional, RmdTypesAndStopCodes)
{
    KyTestDb::instance().exec(
        QStringList{"INSERT INTO RoDaz.MZVDA18 (cCodAg, cDescri) VALUES ('0007', 'RMD SETE'), ('0012', 'RMD DOZE')"});
    TKyClientDataSet rmd;
    PrepararListaTipoRmd(rmd);
    for (const char* c : {"7", " 12"}) {
        rmd.Append();
        rmd.FieldByName("Codigo").setText(QString::fromLatin1(c));
        rmd.Post();
    }
    EXPECT_EQ(rmd.FieldByName("Descricao").AsString(), QStringLiteral("RMD DOZE"));
    rmd.Append();
    EXPECT_EQ(Erro([&] { rmd.FieldByName("Codigo").setText(QStringLiteral("9'")); }),
              QStringLiteral("Tipo de RMD não cadastrado ou indisponível: 009'"));
    rmd.Cancel();
    rmd.Append();
    rmd.FieldByName("Codigo").setText(QStringLiteral("0007"));
    EXPECT_TRUE(Erro([&] { rmd.Post(); }).has_value()) << "a type listed twice";
    rmd.Cancel();
    SqlBinds binds;
    EXPECT_EQ(CondicaoTiposRmd(rmd, binds), QStringLiteral("Passagem.CodOAg IN (:TipoRmd0, :TipoRmd1)"));
    EXPECT_EQ(KyScalar(C(),
                       QStringLiteral("SELECT COUNT(*) FROM RoDaz.MZVDA18 AS Passagem WHERE ")
                           + CondicaoTiposRmd(rmd, binds = {}, QStringLiteral("Passagem.cCodAg")),
                       binds)
                  .toInt(),
              2);

    TKyClientDataSet paradas;
    PrepararListaAgencias(paradas, false);
    paradas.Append();
    EXPECT_EQ(Erro([&] {
                  AgenciaPorCodigo(paradas, C(), QStringLiteral("77"), {}, {},
                                   QStringLiteral("Seccionamento não cadastrado ou indisponível: %s"));
              }),
              QStringLiteral("Seccionamento não cadastrado ou indisponível: 0077"));
    AgenciaPorCodigo(paradas, C(), QStringLiteral(" 2"));
    EXPECT_EQ(paradas.FieldByName("Nome").AsString(), QStringLiteral("MEIO"));
    EXPECT_EQ(paradas.FieldByName("Codigo").AsString(), QStringLiteral("0002"));
    // Outside the user's sectors (the filter the data module gives a restricted user).
    EXPECT_EQ(
        Erro([&] { AgenciaPorCodigo(paradas, C(), QStringLiteral("3"), {}, QStringLiteral("Seccionamento.Id = 1")); }),
        QStringLiteral("Agência não cadastrada ou indisponível: 0003"));
}

} // namespace
} // namespace operacional
