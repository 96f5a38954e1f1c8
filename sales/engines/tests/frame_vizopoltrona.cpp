// The seat-map frame offscreen over the shared departure, sold at agency 0002 from São Paulo to
// Registro (0001 -> 0005), where only vehicle 101 serves: seats 1 to 4 on the first deck, 5 to 8
// on the second.

#include "engines_partida.h"
#include "KyTestDescontos.h"

#include "KyDBClient.h"
#include "KyExtCtrls.h"
#include "KyFormTest.h"
#include "KyStdCtrls.h"
#include "KyStrUtils.h"
#include "uFrameVizoPoltrona.h"

#include <QAction>
#include <QLabel>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

namespace {

using kyforms::Mensagens;
using kyforms::Processar;

class FrameTest : public PartidaTest {
protected:
    void SetUp() override
    {
        PartidaTest::SetUp();
        exec(tiposBilhete());
        KyFrequenciaVendaConfiguracoes();
        janela.resize(360, 520);
        auto* layout = new QVBoxLayout(&janela);
        frame = new TFrameVizoPoltrona(&janela);
        layout->addWidget(frame);
        frame->PrepararFrame();
        janela.show();
        QApplication::setActiveWindow(&janela);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
        partida();
    }

    // The departure laid again with the ticket types, for each case of a table.
    void montar()
    {
        PartidaTest::montar();
        exec(tiposBilhete());
        KyFrequenciaVendaConfiguracoes();
    }

    static QStringList tiposBilhete()
    {
        return {QStringLiteral("INSERT INTO TipoBilhete (Id, Codigo, Descricao) VALUES (1, '00', 'Normal'), (2, '11',"
                               " 'Idoso'), (3, '10', 'Jovem'), (4, '06', 'Deficiente'), (5, '16', 'Militar'),"
                               " (6, '20', 'Promocional')"),
                QStringLiteral("INSERT INTO VendaBilhete (Id, TipoBilhete_Id, Confirmado) VALUES (1, 6, 1)")};
    }

    void TearDown() override
    {
        for (const char* a : {"actVerConsHorarioMarcacao"})
            dm.ActionList.Action(QString::fromLatin1(a))->setEnabled(true);
        PartidaTest::TearDown();
    }

    // The departure and the rules of a sale of up to any number of seats.
    void partida()
    {
        frame->Horario_Id = Horario;
        frame->Viagem_Id = Viagem;
        frame->DataHoraSaida = TDateTime::fromDateTime(2031, 3, 10, 8, 30);
        frame->DataHoraViagem = TDateTime::fromDateTime(2031, 3, 10, 8, 30);
        frame->Empresa_Codigo = QStringLiteral("00001");
        frame->Linha_Codigo = QStringLiteral("00010");
        frame->Sentido = QStringLiteral("Ida");
        frame->Categoria_Codigo = QStringLiteral("01");
        frame->Agencia_Codigo = QStringLiteral("0002");
        frame->Origem_Codigo = frame->Embarque_Codigo = QStringLiteral("0001");
        frame->Destino_Codigo = frame->Desembarque_Codigo = QStringLiteral("0005");
        frame->ListaDescontoPoltrona.clear();
        frame->TipoVendaBilhete.clear();
        frame->MinMarcacaoPoltrona = 1;
        frame->MaxMarcacaoPoltrona = 0;
        frame->Passagem_Id = 0;
        frame->PodeSobreporReserva = frame->PodeSobreporReservaIdoso = frame->PodeSobreporReservaJovem =
            frame->PodeSobreporReservaDeficiente = frame->PodeSobreporReservaAcaoPromocional = false;
    }

    TKyDBGrid* grade(const char* nome) const { return frame->findChild<TKyDBGrid*>(QString::fromLatin1(nome)); }

    // Shows the seat's deck and puts the cursor on its cell.
    TKyDBGrid* selecionar(int poltrona)
    {
        for (TKyDBGrid* g : {frame->grdVizo1, frame->grdVizo2}) {
            for (int r = 0; r < g->model()->rowCount(); ++r)
                for (int c = 0; c < g->model()->columnCount(); ++c)
                    if (g->model()->index(r, c).data().toInt() == poltrona) {
                        frame->pgcVizo->setCurrentWidget(g == frame->grdVizo1 ? frame->tabVizo1 : frame->tabVizo2);
                        g->setFocus();
                        g->setCurrentIndex(g->model()->index(r, c));
                        return g;
                    }
        }
        ADD_FAILURE() << "no cell for seat " << poltrona;
        return frame->grdVizo1;
    }

    // The space bar on the seat's cell.
    void clicar(int poltrona)
    {
        sendKey(selecionar(poltrona), Qt::Key_Space, QStringLiteral(" "));
        Processar();
    }

    // The colour of the seat's cell, inside the selection frames.
    QColor cor(int poltrona)
    {
        TKyDBGrid* g = selecionar(poltrona);
        const QRect r = g->visualRect(g->currentIndex());
        return QColor(g->viewport()->grab().toImage().pixel(r.left() + 4, r.top() + 3));
    }

    // Whether a pixel of the colour lies in the seat's cell (its number drawn in it).
    bool temCor(int poltrona, const QColor& esperada)
    {
        TKyDBGrid* g = selecionar(poltrona);
        const QRect r = g->visualRect(g->currentIndex());
        const QImage imagem = g->viewport()->grab().toImage();
        for (int x = r.left() + 2; x < r.right() - 2; ++x)
            for (int y = r.top() + 2; y < r.bottom() - 2; ++y)
                if (QColor(imagem.pixel(x, y)) == esperada)
                    return true;
        return false;
    }

    QColor caixa(const char* nome) const
    {
        return frame->findChild<TKyEdit*>(QString::fromLatin1(nome))->DisabledColor();
    }

    // The seats held in the frame ("3 5"), and the holds in the database.
    QString marcadas() const
    {
        QStringList r;
        TKyClientDataSet* ds = frame->cdsMarcacaoNova;
        for (int i = 0; i < ds->ViewRowCount(); ++i)
            r << ds->ViewValue(i, ds->FieldByName("Poltrona")).toString();
        return r.join(QLatin1Char(' '));
    }
    int holds() { return numero(QStringLiteral("SELECT COUNT(*) FROM RoDaz.MVDQA90")); }

    // A special seat of the trip.
    static QStringList especial(int id, int poltrona, const char* tipo, const char* vendaBilhete = "NULL")
    {
        return {QStringLiteral("INSERT INTO ViagemPoltronaEspecial (Id, Viagem_Id, Tipo, Quantidade, VendaBilhete_Id)"
                               " VALUES (%1, 1, '%2', 1, %3)")
                    .arg(id)
                    .arg(QString::fromUtf8(tipo), QString::fromLatin1(vendaBilhete)),
                QStringLiteral("INSERT INTO ViagemPoltronaEspecialNumero (ViagemPoltronaEspecial_Id, Poltrona,"
                               " Plataforma) VALUES (%1, %2, 'Ambos')")
                    .arg(id)
                    .arg(poltrona)};
    }

    QWidget janela;
    TFrameVizoPoltrona* frame = nullptr;
};

TEST_F(FrameTest, TheDecksShowTheirSeatsOnTheirTabsAndTheLegendItsBoxes)
{
    frame->CarregarVizoPoltrona();
    EXPECT_EQ(frame->VizoPoltrona_Id, 1);
    EXPECT_EQ(frame->pgcVizo->tabText(0), QStringLiteral("1º andar"));
    EXPECT_EQ(frame->pgcVizo->tabText(1), QStringLiteral("2º andar"));
    EXPECT_TRUE(frame->pgcVizo->isTabVisible(0));
    EXPECT_TRUE(frame->pgcVizo->isTabVisible(1));
    auto celulas = [](TKyDBGrid* g) {
        QStringList r;
        for (int i = 0; i < g->model()->rowCount(); ++i) {
            QStringList linha;
            for (int c = 0; c < g->model()->columnCount(); ++c)
                linha << g->model()->index(i, c).data().toString();
            r << linha.join(QLatin1Char(','));
        }
        return r.join(QLatin1Char('|'));
    };
    EXPECT_EQ(celulas(grade("grdVizo1")), QStringLiteral("01,02,,|03,04,,"));
    EXPECT_EQ(celulas(grade("grdVizo2")), QStringLiteral("05,06,,|07,08,,"));
    EXPECT_EQ(frame->QuantidadePoltronaLivre(), 8);
    EXPECT_EQ(frame->QuantidadePoltronaMarcada(), 0);

    // A reload keeps the selected seat's cell.
    selecionar(4);
    frame->CarregarVizoPoltrona();
    EXPECT_EQ(frame->grdVizo1->currentIndex().data().toString(), QStringLiteral("04"));

    // Only the first deck: its tab alone, active. Only the second: its tab alone.
    exec({QStringLiteral(
        "UPDATE VizoPoltronaItem SET Andar = 1, Linha = Linha + 2 WHERE VizoPoltrona_Id = 1 AND Andar = 2")});
    frame->pgcVizo->setCurrentWidget(frame->tabVizo2);
    frame->CarregarVizoPoltrona();
    EXPECT_TRUE(frame->pgcVizo->isTabVisible(0));
    EXPECT_FALSE(frame->pgcVizo->isTabVisible(1));
    EXPECT_EQ(frame->pgcVizo->currentWidget(), frame->tabVizo1);
    EXPECT_EQ(celulas(grade("grdVizo1")), QStringLiteral("01,02,,|03,04,,|05,06,,|07,08,,"));
    exec({QStringLiteral("UPDATE VizoPoltronaItem SET Andar = 2 WHERE VizoPoltrona_Id = 1")});
    frame->CarregarVizoPoltrona();
    EXPECT_FALSE(frame->pgcVizo->isTabVisible(0));
    EXPECT_TRUE(frame->pgcVizo->isTabVisible(1));
    EXPECT_EQ(frame->pgcVizo->currentWidget(), frame->tabVizo2);
    // "2" and "1" show a deck only when its tab is visible.
    sendKey(frame->grdVizo2, Qt::Key_1, QStringLiteral("1"));
    EXPECT_EQ(frame->pgcVizo->currentWidget(), frame->tabVizo2);

    struct Caixa {
        const char* nome;
        const char* legenda;
        QColor fundo;
        int coluna;
        int linha;
    };
    // clang-format off
    const Caixa caixas[] = {
        {"edtLegendaMarcada", "Minha marcação", QColor(0, 0, 0), 1, 1},
        {"edtLegendaVendida", "Vendida", QColor(255, 255, 0), 1, 2},
        {"edtLegendaIdoso", "Idoso", QColor(128, 0, 128), 2, 2},
        {"edtLegendaDeficiente", "Deficiente", QColor(255, 0, 255), 1, 3},
        {"edtLegendaJovem", "Jovem", QColor(0, 128, 128), 2, 3},
        {"edtLegendaAprovOtimo", "Ótimo", QColor(0, 0, 128), 1, 4},
        {"edtLegendaAprovMedio", "Médio", QColor(0, 255, 255), 2, 4},
        {"edtLegendaAprovBom", "Bom", QColor(0, 0, 255), 1, 5},
        {"edtLegendaAprovMinimo", "Mínimo", QColor(192, 220, 192), 2, 5},
        {"edtLegendaResDisp", "Disponível", QColor(0, 128, 0), 1, 6},
        {"edtLegendaALPReserva", "ALPs", QColor(128, 128, 0), 2, 6},
        {"edtLegendaResNaoDisp", "Indisponível", QColor(0, 255, 0), 1, 7},
        {"edtLegendaReservaEspecial", "Especial", QColor(192, 192, 192), 2, 7},
        {"edtLegendaEspacoMulher", "Esp. mulher", QColor(255, 192, 203), 1, 8},
        {"edtLegendaAcoesPromocionais", "Ações", QColor(255, 165, 0), 2, 8},
    };
    // clang-format on
    const auto* primeira = frame->findChild<TKyEdit*>(QStringLiteral("edtLegendaMarcada"));
    const auto* segunda = frame->findChild<TKyEdit*>(QStringLiteral("edtLegendaIdoso"));
    for (const Caixa& c : caixas) {
        const auto* e = frame->findChild<TKyEdit*>(QString::fromLatin1(c.nome));
        ASSERT_NE(e, nullptr) << c.nome;
        EXPECT_EQ(e->parentWidget(), frame->pnlLegenda) << c.nome;
        EXPECT_EQ(e->LabelCaption(), QString::fromUtf8(c.legenda)) << c.nome;
        EXPECT_EQ(e->DisabledColor(), c.fundo) << c.nome;
        EXPECT_FALSE(e->isEnabled()) << c.nome;
        EXPECT_EQ(e->size(), QSize(12, 12)) << c.nome;
        EXPECT_EQ(e->x(), (c.coluna == 1 ? primeira : segunda)->x()) << c.nome;
        EXPECT_LT(e->Label()->x(), c.coluna == 1 ? segunda->x() : frame->pnlLegenda->width()) << c.nome;
    }
    auto topo = [&](const char* nome) { return frame->findChild<TKyEdit*>(QString::fromLatin1(nome))->y(); };
    EXPECT_EQ(topo("edtLegendaVendida"), topo("edtLegendaIdoso"));
    EXPECT_LT(topo("edtLegendaJovem"), frame->lblAproveitamento->y());
    EXPECT_LT(frame->lblAproveitamento->y(), topo("edtLegendaAprovOtimo"));
    EXPECT_LT(topo("edtLegendaAprovMinimo"), frame->lblReservasOutras->y());
    EXPECT_LT(frame->lblReservasOutras->y(), topo("edtLegendaResDisp"));
    EXPECT_EQ(frame->lblAproveitamento->text(), QStringLiteral("Aproveitamento"));
    EXPECT_EQ(frame->lblReservasOutras->text(), QStringLiteral("Reservas e outras"));
    EXPECT_EQ(frame->pnlLegenda->height(), 145);
    EXPECT_LE(topo("edtLegendaAcoesPromocionais") + 12, 145);
    EXPECT_EQ(frame->edtLegendaALPReserva->toolTip(), QStringLiteral("ALP/WEB/VTL"));
}

TEST_F(FrameTest, EachSeatIsPaintedInItsStatesColoursAndAHeldSeatBlack)
{
    exec({bilhete(1, 1, "0001", "0002"), bilhete(2, 2, "0001", "0005", "RESERVA"),
          bilhete(3, 3, "0001", "0002", "BPR", "11"), bilhete(6, 6, "0001", "0002", "RESERVA", "00", "0003"),
          bilhete(7, 7, "0001", "0002", "BPR", "10"), bilhete(8, 8, "0001", "0002", "BPR", "06")});
    exec(especial(1, 4, "Espaço mulher"));
    frame->CarregarVizoPoltrona();
    struct Caso {
        int poltrona;
        const char* caixa; // none: the grid's own background
    };
    // clang-format off
    const Caso casos[] = {
        {1, "edtLegendaVendida"}, {2, "edtLegendaResDisp"}, {3, "edtLegendaIdoso"}, {4, "edtLegendaEspacoMulher"},
        {5, nullptr}, {6, "edtLegendaResNaoDisp"}, {7, "edtLegendaJovem"}, {8, "edtLegendaDeficiente"},
    };
    // clang-format on
    for (const Caso& c : casos)
        EXPECT_EQ(cor(c.poltrona), c.caixa ? caixa(c.caixa) : frame->grdVizo1->Color()) << c.poltrona;

    // The selected cell's two frames: red while its grid has the focus, grey otherwise.
    TKyDBGrid* g = selecionar(5);
    const QRect r = g->visualRect(g->currentIndex());
    EXPECT_EQ(QColor(g->viewport()->grab().toImage().pixel(r.left() + 1, r.center().y())), QColor(255, 0, 0));
    g->clearFocus();
    EXPECT_EQ(QColor(g->viewport()->grab().toImage().pixel(r.left() + 1, r.center().y())), QColor(128, 128, 128));

    // Held seats are black whatever their state (the seller's reservation taken over).
    Mensagens m;
    frame->PodeSobreporReserva = true;
    clicar(5);
    clicar(2);
    EXPECT_EQ(m.erros, QStringList());
    EXPECT_EQ(marcadas(), QStringLiteral("2 5"));
    EXPECT_EQ(cor(5), QColor(0, 0, 0));
    EXPECT_EQ(cor(2), QColor(0, 0, 0));
    EXPECT_TRUE(temCor(2, QColor(255, 255, 255))) << "its number in white";
    frame->Viagem_Id = 0;
    frame->Horario_Id = 0;
    EXPECT_NE(cor(5), QColor(0, 0, 0)) << "held for another trip than the one shown";
}

TEST_F(FrameTest, TheMarkingsListTheDeparturesTicketsWithTheGratuitiesCounted)
{
    exec({bilhete(1, 1, "0001", "0002"), bilhete(9, 1, "0005", "0002", "BPR", "16"),
          bilhete(2, 2, "0001", "0005", "RESERVA", "00", "0003", "09:15"), bilhete(3, 3, "0001", "0002", "BPR", "11"),
          bilhete(7, 7, "0001", "0002", "BPR", "10"), bilhete(8, 8, "0001", "0002", "BPR", "06"),
          QStringLiteral("UPDATE RoDaz.MVDQA50 SET Tarifa = 12.50 WHERE Id = 8"),
          QStringLiteral("UPDATE RoDaz.MVDQA50 SET NumDoc = '12.345.678-9', OrgExp = 'SSP' WHERE Id = 3")});
    exec(especial(1, 4, "Espaço mulher"));
    frame->CarregarVizoPoltrona();
    TKyClientDataSet* ds = frame->cdsMarcacao;
    EXPECT_EQ(ds->RecordCount(), 2) << "the selected seat 1's markings";
    selecionar(2);
    ASSERT_EQ(ds->RecordCount(), 1);
    auto campo = [&](const char* nome) { return ds->FieldByName(nome).AsString(); };
    EXPECT_EQ(campo("TipoMarcacao"), QStringLiteral("Reserva"));
    EXPECT_EQ(campo("TipoBilhete"), QStringLiteral("Normal"));
    EXPECT_EQ(campo("Passageiro_Nome"), QStringLiteral("PASSAGEIRO 2"));
    EXPECT_EQ(campo("Embarque_Nome"), QStringLiteral("Rodoviária Tietê"));
    EXPECT_EQ(campo("Desembarque_Nome"), QStringLiteral("Registro"));
    EXPECT_EQ(campo("Agencia_Codigo"), QStringLiteral("0003"));
    EXPECT_EQ(campo("Agencia_Nome"), QStringLiteral("Rodoviária Londrina")) << "off the route: from the sections";
    EXPECT_EQ(campo("Origem_Codigo") + campo("Destino_Codigo"), QStringLiteral("00010005"));
    EXPECT_EQ(campo("Codigo") + "|" + campo("Modelo") + "|" + campo("Serie") + "|" + campo("Bilhete"),
              QStringLiteral("00001|RESERVA|1|0000000002"));
    EXPECT_EQ(ds->FieldByName("ExpiraReserva").AsDateTime(), TDateTime::fromDateTime(2031, 3, 10, 9, 15));
    EXPECT_EQ(ds->FieldByName("ExpiraReserva").DisplayText(), QStringLiteral("10/03/2031 09:15"));
    selecionar(3);
    EXPECT_EQ(campo("TipoBilhete") + "|" + campo("Passageiro_Identidade") + "|" + campo("Passageiro_OrgaoExpedidor"),
              QStringLiteral("Idoso|12.345.678-9|SSP"));
    EXPECT_TRUE(ds->FieldByName("ExpiraReserva").IsNull()) << "a sale does not expire";
    selecionar(4);
    EXPECT_EQ(campo("TipoMarcacao") + "|" + campo("Passageiro_Nome"),
              QStringLiteral("Reserva|POLTRONA PARA ESPACO MULHER"));
    ds->CancelRange();
    EXPECT_EQ(ds->RecordCount(), 7);
    EXPECT_EQ(frame->QtdPoltronaMarcadaIdoso, 1);
    EXPECT_EQ(frame->PoltronaEspecialIdoso, QStringLiteral("3, "));
    EXPECT_EQ(frame->QtdPoltronaMarcadaMilitar, 1);
    EXPECT_EQ(frame->PoltronaEspecialMilitar, QStringLiteral("1, "));
    EXPECT_EQ(frame->QtdPoltronaMarcadaJovem, 1);
    EXPECT_EQ(frame->QtdPoltronaMarcadaDeficiente, 0) << "a disabled passenger who paid is no gratuity";

    // Without the right to see them: only the discounts, and no gratuity counted.
    dm.ActionList.Action(QStringLiteral("actVerConsHorarioMarcacao"))->setEnabled(false);
    frame->ListaDescontoPoltrona = QStringLiteral("05-45,90&10");
    frame->CarregarVizoPoltrona();
    ds->CancelRange();
    ASSERT_EQ(ds->RecordCount(), 1);
    EXPECT_EQ(ds->FieldByName("Poltrona").AsInteger(), 5);
    EXPECT_EQ(frame->QtdPoltronaMarcadaIdoso + frame->QtdPoltronaMarcadaMilitar + frame->QtdPoltronaMarcadaJovem, 0);
    EXPECT_EQ(frame->PoltronaEspecialIdoso, QString());
}

TEST_F(FrameTest, ADiscountedSeatShowsItsFareAsTheHintInRed)
{
    // Seat 7 renumbered 105: the list writes seats in two characters, so it reads the entry "10".
    exec({QStringLiteral("UPDATE VizoPoltronaItem SET Numero = 105 WHERE VizoPoltrona_Id = 1 AND Numero = 7")});
    frame->ListaDescontoPoltrona = QStringLiteral("05-45,90&10;10-30,00;05-99,99");
    frame->CarregarVizoPoltrona();
    selecionar(5);
    EXPECT_EQ(frame->grdVizo2->Hint(), QStringLiteral("Por R$ 45,90 com 10%")) << "the first entry of the seat";
    EXPECT_EQ(cor(5), frame->grdVizo2->Color());
    EXPECT_TRUE(temCor(5, QColor(255, 0, 0))) << "its number in red";
    selecionar(105);
    EXPECT_EQ(frame->grdVizo2->Hint(), QStringLiteral("Por R$ 30,00%"));
    selecionar(6);
    EXPECT_EQ(frame->grdVizo2->Hint(), QString());
    EXPECT_FALSE(temCor(6, QColor(255, 0, 0)));
}

TEST_F(FrameTest, ASeatIsHeldOnlyPastEveryRefusal)
{
    const QString cancelada = QStringLiteral(
        "INSERT INTO ViagemSituacao (Viagem_Id, Situacao, DataSituacao) VALUES (1, 'Cancelada', '2020-01-01')");
    struct Caso {
        const char* nome;
        QStringList sql;
        std::function<void(TFrameVizoPoltrona&)> ajuste;
        int poltrona;
        QStringList textos;   // the boxes shown
        QString erro;         // the error reaching the user
        const char* marcadas; // the seats held after
        QList<int> respostas = {};
    };
    const auto nada = [](TFrameVizoPoltrona&) {};
    const QStringList promocional = especial(1, 5, "Ação promocional", "1");
    // clang-format off
    const Caso casos[] = {
        {"a free seat", {}, nada, 5, {}, {}, "5"},
        {"a read-only map", {}, [](TFrameVizoPoltrona& f) { f.MinMarcacaoPoltrona = 0; }, 5, {}, {}, ""},
        {"a seller without a code of the terminal", {}, [this](TFrameVizoPoltrona&) { sessao("Funcionario_CodigoZVD", " "); }, 5, {},
         QStringLiteral("Você precisa ter um \"Código ZVD\" cadastrado no Tramela ZoriDiruvi."), ""},
        {"a sold seat", {bilhete(1, 5, "0001", "0002")}, nada, 5, {QStringLiteral("Poltrona 5 não disponível.")}, {}, ""},
        {"the seller's reservation", {bilhete(1, 5, "0001", "0005", "RESERVA")}, nada, 5, {QStringLiteral("Não é permitido sobrepor reserva.")}, {}, ""},
        {"the seller's reservation taken over", {bilhete(1, 5, "0001", "0005", "RESERVA")}, [](TFrameVizoPoltrona& f) { f.PodeSobreporReserva = true; }, 5, {}, {}, "5"},
        {"an elderly special seat", especial(1, 5, "Idoso"), nada, 5, {QStringLiteral("Não é permitido sobrepor reserva especial de idoso gratuito.")}, {}, ""},
        {"an elderly special seat taken", especial(1, 5, "Idoso"), [](TFrameVizoPoltrona& f) { f.PodeSobreporReservaIdoso = true; }, 5, {}, {}, "5"},
        {"a youth special seat", especial(1, 5, "Jovem"), nada, 5, {QStringLiteral("Não é permitido sobrepor reserva especial de jovem gratuito.")}, {}, ""},
        {"a disabled passenger's special seat", especial(1, 5, "Deficiente"), nada, 5, {QStringLiteral("Não é permitido sobrepor reserva especial de deficiente.")}, {}, ""},
        {"a promotional special seat", promocional, nada, 5, {QStringLiteral("Não é permitido sobrepor reserva especial de ação promocional.")}, {}, ""},
        {"a promotional seat of another sale type", promocional, [](TFrameVizoPoltrona& f) { f.PodeSobreporReservaAcaoPromocional = true; f.TipoVendaBilhete = QStringLiteral("11"); }, 5,
         {QStringLiteral("Não é permitido sobrepor reserva especial de tipos diferentes!")}, {}, ""},
        {"a promotional seat of the sale's type", promocional, [](TFrameVizoPoltrona& f) { f.PodeSobreporReservaAcaoPromocional = true; f.TipoVendaBilhete = QStringLiteral("20"); }, 5, {}, {}, "5"},
        {"a women's space not confirmed", especial(1, 5, "Espaço mulher"), nada, 5,
         {QStringLiteral("Atenção!\rEssa é uma poltrona do espaço mulher, tem certeza que deseja confirmar a marcação?")}, {}, "", {mrNo}},
        {"a women's space confirmed", especial(1, 5, "Espaço mulher"), nada, 5,
         {QStringLiteral("Atenção!\rEssa é uma poltrona do espaço mulher, tem certeza que deseja confirmar a marcação?")}, {}, "5", {mrYes}},
        {"a seat another seller holds", {QStringLiteral("INSERT INTO RoDaz.MVDQA90 (Empresa, CodLin, Saida, HorInic, Sentido, CodEmb, Desemb, Poltrona,"
                                                        " Reserva, Agencia, Agente, dGrav, cHoraGr) VALUES ('00001', '00010', '2031-03-10', '08:30', '1',"
                                                        " '0001', '0002', 5, 0, '0003', 'Z32', CURRENT_DATE, CURRENT_TIME)")}, nada, 5, {},
         QStringLiteral("Poltrona 5 em uso por outra venda neste trecho."), ""},
        {"a cancelled trip", {cancelada}, nada, 5, {}, QStringLiteral("Viagem cancelada."), ""},
        {"a category the seat map lacks takes the seat's", {}, [](TFrameVizoPoltrona& f) { f.Categoria_Codigo = QStringLiteral("03"); }, 5, {}, {}, "5"},
        {"the seat's category still checks the trip", {cancelada}, [](TFrameVizoPoltrona& f) { f.Categoria_Codigo = QStringLiteral("03"); }, 5, {},
         QStringLiteral("Viagem cancelada."), ""},
        {"a mixed seat map selling several fares", {QStringLiteral("UPDATE Horario SET VendaMultiplasTarifas = 1")}, [](TFrameVizoPoltrona& f) { f.Categoria_Codigo = QStringLiteral("03"); }, 5, {}, {}, "5"},
    };
    // clang-format on
    for (const Caso& c : casos) {
        montar();
        exec(c.sql);
        sessao("Funcionario_CodigoZVD", "Z31");
        frame->cdsMarcacaoNova->EmptyDataSet();
        partida();
        c.ajuste(*frame);
        frame->CarregarVizoPoltrona();
        Mensagens m;
        m.respostas = c.respostas;
        const int antes = holds();
        clicar(c.poltrona);
        EXPECT_EQ(m.textos, c.textos) << c.nome;
        EXPECT_EQ(m.erros, c.erro.isEmpty() ? QStringList() : QStringList{c.erro}) << c.nome;
        EXPECT_EQ(marcadas(), QString::fromLatin1(c.marcadas)) << c.nome;
        EXPECT_EQ(holds(), antes + (*c.marcadas ? 1 : 0)) << c.nome;
        EXPECT_EQ(frame->PegarPoltronaSelecionada(), frame->MinMarcacaoPoltrona > 0 ? c.poltrona : 0) << c.nome;
    }

    // The hold keeps what the sale needs: the hold's id, the stretch's names, the seat's category.
    montar();
    frame->cdsMarcacaoNova->EmptyDataSet();
    partida();
    frame->Categoria_Codigo = QStringLiteral("03");
    frame->CarregarVizoPoltrona();
    Mensagens m;
    clicar(6);
    TKyClientDataSet* ds = frame->cdsMarcacaoNova;
    ASSERT_EQ(ds->RecordCount(), 1);
    EXPECT_EQ(ds->FieldByName("Semaforo_Id").AsInteger(), numero(QStringLiteral("SELECT MAX(Id) FROM RoDaz.MVDQA90")));
    EXPECT_EQ(ds->FieldByName("Categoria_Codigo").AsString(), QStringLiteral("02"));
    EXPECT_EQ(frame->Categoria_Codigo, QStringLiteral("02"));
    EXPECT_EQ(ds->FieldByName("TipoMarcacao").AsString(), QStringLiteral("Nova"));
    EXPECT_EQ(ds->FieldByName("Embarque_Nome").AsString() + " > " + ds->FieldByName("Desembarque_Nome").AsString()
                  + " @ " + ds->FieldByName("Agencia_Nome").AsString(),
              QStringLiteral("Rodoviária Tietê > Registro @ Rodoviária Curitiba"));
    EXPECT_EQ(ds->FieldByName("DataHoraSaida").AsDateTime(), frame->DataHoraSaida);
    EXPECT_EQ(ds->FieldByName("Viagem_Id").AsInteger(), 1);
    EXPECT_EQ(texto(QStringLiteral("SELECT CONCAT_WS('|', Agencia, Agente, CodOrig, CodDes, CodEmb, Desemb, Poltrona)"
                                   " FROM RoDaz.MVDQA90")),
              QStringLiteral("0002|Z31|0001|0005|0001|0005|6"));
}

TEST_F(FrameTest, TheHoldLimitAndTheEditedTicketsSingleSeat)
{
    int antes = 0;
    int marcar = 0;
    frame->OnAntesMarcarPoltrona = [&](QObject*) { ++antes; };
    frame->OnMarcarPoltrona = [&](QObject*) { ++marcar; };
    frame->MaxMarcacaoPoltrona = 1;
    frame->CarregarVizoPoltrona();
    Mensagens m;
    // A double click holds as the space bar does.
    TKyDBGrid* g = selecionar(5);
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, g->visualRect(g->currentIndex()).center());
    Processar();
    clicar(6);
    EXPECT_EQ(m.erros, QStringList{QStringLiteral("Marque no máximo 1 poltrona(s).")});
    EXPECT_EQ(marcadas(), QStringLiteral("5"));
    EXPECT_EQ(antes, 2);
    EXPECT_EQ(marcar, 1);

    // The held seat, clicked with the limit reached, asks to be released.
    m.respostas = {mrNo, mrYes};
    clicar(5);
    EXPECT_EQ(marcadas(), QStringLiteral("5"));
    clicar(5);
    EXPECT_EQ(m.textos, (QStringList{QStringLiteral("Deseja desmarcar a poltrona selecionada?"),
                                     QStringLiteral("Deseja desmarcar a poltrona selecionada?")}));
    EXPECT_EQ(marcadas(), QString());
    EXPECT_EQ(holds(), 0);
    EXPECT_EQ(frame->QuantidadeMarcacao(1, QStringLiteral("nova")), 0);

    // Editing a ticket holds one seat whatever the limit was.
    m.erros.clear();
    frame->MaxMarcacaoPoltrona = 0;
    frame->Passagem_Id = 77;
    clicar(5);
    clicar(6);
    EXPECT_EQ(frame->MaxMarcacaoPoltrona, 1);
    EXPECT_EQ(m.erros, QStringList{QStringLiteral("Marque no máximo 1 poltrona(s).")});
    EXPECT_EQ(frame->QuantidadeMarcacao(1, QStringLiteral("Nova")), 1);
    EXPECT_EQ(numero(QStringLiteral("SELECT Passagem_Id FROM RoDaz.MVDQA90")), 77);
}

TEST_F(FrameTest, ReleasingAllStopsAtAFailedReleaseAndKeepsTheRest)
{
    frame->CarregarVizoPoltrona();
    Mensagens m;
    for (int p : {3, 5, 6})
        clicar(p);
    ASSERT_EQ(marcadas(), QStringLiteral("3 5 6"));
    // Seat 5's row names a line the routine refuses.
    TKyClientDataSet* ds = frame->cdsMarcacaoNova;
    ASSERT_TRUE(ds->Locate(QStringLiteral("Poltrona"), Variant(5)));
    ds->Edit();
    ds->FieldByName("Linha_Codigo").setAsString(QStringLiteral("99999"));
    ds->Post();

    m.respostas = {mrNo, mrYes};
    EXPECT_EQ(erroDe([&] { frame->ConfDesmarcarPoltronas(); }), QStringLiteral("<abort>"));
    EXPECT_EQ(erroDe([&] { frame->ConfDesmarcarPoltronas(); }), QString());
    ASSERT_FALSE(m.textos.isEmpty());
    EXPECT_EQ(m.textos.last(),
              QStringLiteral("Esta ação libera todas poltronas marcadas.\rDeseja continuar mesmo assim?"));
    EXPECT_EQ(erroDe([&] { frame->DesmarcarPoltronas(); }),
              QStringLiteral("SQL Error: Linha não cadastrada ou indisponível: 99999"))
        << "the routine's refusal, as the error handler receives it";
    EXPECT_EQ(marcadas(), QStringLiteral("5 6"));
    EXPECT_EQ(holds(), 2);

    ds->Locate(QStringLiteral("Poltrona"), Variant(5));
    ds->Edit();
    ds->FieldByName("Linha_Codigo").setAsString(QStringLiteral("00010"));
    ds->Post();
    frame->DesmarcarPoltronas();
    EXPECT_EQ(marcadas(), QString());
    EXPECT_EQ(holds(), 0);
    const int perguntas = int(m.textos.size());
    frame->ConfDesmarcarPoltronas();
    EXPECT_EQ(m.textos.size(), perguntas) << "nothing held, nothing asked";
}

} // namespace
