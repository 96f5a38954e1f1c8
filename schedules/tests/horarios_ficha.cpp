// The movement sheet over a trip of six stops (one inactive, one restored after the others): the
// stops with the driver at the wheel for both alternations and a bridge driver as golden CSV
// files, the interval parameter, the crew of a stretch with the repositioning drivers, conductors
// and previous journeys, the stretches offered, and the print through the shipped template.

#include "FichaMovimentacao.h"
#include "Formats.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyGolden.h"
#include "KyTestUtil.h"
#include "KyReportFit.h"
#include "ReportTemplate.h"
#include "uConsFichaMovimentacao.h"

#include "horarios_apoio.h"

#include <QLabel>
#include <QProcess>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTemporaryDir>

namespace horarios {
namespace {

QString Hora(const std::optional<TDateTime>& t)
{
    return t ? FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn"), *t) : QString();
}

QString Numero(const std::optional<int>& n)
{
    return n ? QString::number(*n) : QString();
}

QByteArray CsvParadas(const std::vector<TParadaFicha>& linhas)
{
    QByteArray csv = "CodigoSecc;NomeSecc;OrdemMotorista;Matricula;Motorista;ChegadaLocal;SaidaLocal;tempoParada\n";
    for (const TParadaFicha& l : linhas)
        csv += QStringList{l.CodigoSecc,
                           l.NomeSecc,
                           Numero(l.OrdemMotorista),
                           l.MatriculaMotoristaDirigindo,
                           l.NomeMotoristaDirigindo,
                           Hora(l.ChegadaLocal),
                           Hora(l.SaidaLocal),
                           Numero(l.tempoParada)}
                   .join(QLatin1Char(';'))
                   .toUtf8()
               + '\n';
    return csv;
}

QByteArray CsvMotoristas(const std::vector<TMotoristaFicha>& linhas)
{
    QByteArray csv = "Ordem;Tipo;Codigo;CodigoZVD;Motorista;SeccOrigem;SeccDestino;Situacao;Alternancia;proximo;"
                     "dtJornadaAnterior;hrEntradaJornadaAnterior;hrSaidaJornadaAnterior\n";
    for (const TMotoristaFicha& m : linhas)
        csv += QStringList{QString::number(m.Ordem),
                           m.Tipo,
                           m.Codigo,
                           m.CodigoZVD,
                           m.Motorista,
                           m.SeccOrigem,
                           m.SeccDestino,
                           m.Situacao,
                           m.Alternancia,
                           QString::number(m.proximo),
                           Hora(m.dtJornadaAnterior),
                           Hora(m.hrEntradaJornadaAnterior),
                           Hora(m.hrSaidaJornadaAnterior)}
                   .join(QLatin1Char(';'))
                   .toUtf8()
               + '\n';
    return csv;
}

// The values of one column, first row to last.
QStringList Coluna(DataSet& ds, const char* campo)
{
    QStringList r;
    DisabledControls quieto(ds, DisabledControls::RestoreCursor);
    for (ds.First(); !ds.Eof(); ds.Next())
        r << ds.FieldByName(campo).AsString();
    return r;
}

} // namespace

class FichaMovimentacao : public HorarioTeste {
protected:
    void SetUp() override
    {
        HorarioTeste::SetUp();
        Exec(QStringLiteral("INSERT INTO Seccionamento (Id, Codigo, Nome, Tipo, Localidade_Id) VALUES"
                            " (4, '0004', 'PARADA A', 'Agência', 1), (5, '0005', 'PARADA B', 'Agência', 1),"
                            " (6, '0006', 'PARADA C', 'Agência', 1)"));
        Exec(QStringLiteral("INSERT INTO ComplementoRota (Id, Rota_Id, Seccionamento_Id, KmPercurso) VALUES"
                            " (4, 1, 4, 30), (5, 1, 5, 50), (6, 1, 6, 70)"));
        Exec(QStringLiteral("INSERT INTO LinhaKmTempo (ItinerarioLinhaRota_Id, ComplementoRota_Id, Sentido,"
                            " KmPercurso, TempoPercurso) VALUES (1, 4, 'Ida', 30, 90), (1, 5, 'Ida', 50, 180),"
                            " (1, 6, 'Ida', 70, 300)"));
        // Drivers 11 and 12 (the pair), 13 (a bridge), 14 to 16 (repositioning); conductor 21.
        for (int p : {11, 12, 13, 14, 15, 16, 21, 22, 23}) {
            Exec(QStringLiteral("INSERT INTO Pessoa (Id, Nome, NomeUsual) VALUES (:P, CONCAT('PESSOA ', :P),"
                                " CONCAT('P', :P))"),
                 {{"P", p}});
            Exec(QStringLiteral("INSERT INTO PessoaFuncionario (Pessoa_Id, Codigo, CodigoZVD) VALUES"
                                " (:P, CONCAT('M', :P), CONCAT('Z', :P))"),
                 {{"P", p}});
        }
        Intervalo("02:00");
        FHorario = Horario("08:00", true);
        FViagem = Viagem("2026-03-10");
        // Stops in km order: ORIGEM 08:00, (GARAGEM inactive), A 09:30-09:40, B 11:00-11:20,
        // C 13:00, DESTINO 14:00; B restored after the others, so its id is the highest.
        FOrigem = Parada(FViagem, 1, 0, 0);
        Parada(FViagem, 2, 20, 0, false);
        FA = Parada(FViagem, 4, 90, 10);
        FC = Parada(FViagem, 6, 300, 0);
        FDestino = Parada(FViagem, 3, 360, 0);
        FB = Parada(FViagem, 5, 180, 20);
        // The pair on A to C, by the hour; the bridge on ORIGEM to A; repositioning before (ending
        // at A), over (B to DESTINO) and after (DESTINO alone) the pair's stretch.
        const int um = Motorista(11, FA, FC, "Dupla", "Dirigindo", "Hora");
        const int dois = Motorista(12, FA, FC, "Dupla", "Descansando", "Hora");
        Exec(QStringLiteral("INSERT INTO ViagemMotoristaDupla (ViagemMotorista1_Id, ViagemMotorista2_Id)"
                            " VALUES (:A, :B)"),
             {{"A", um}, {"B", dois}});
        Motorista(13, FOrigem, FA, "Ponte", "Dirigindo", "Seccionamento");
        Motorista(14, FOrigem, FA, "Deslocamento", "Descansando", "Seccionamento");
        Motorista(15, FB, FDestino, "Deslocamento", "Descansando", "Seccionamento");
        Motorista(16, FDestino, FDestino, "Deslocamento", "Descansando", "Seccionamento");
        Exec(QStringLiteral("INSERT INTO ViagemCobrador (ViagemItem_Id, Pessoa_Id_Cobrador) VALUES (:I, 21)"),
             {{"I", FOrigem}});
    }

    static void Intervalo(const char* valor)
    {
        Exec(QStringLiteral("DELETE FROM Parametro WHERE Nome = 'intervaloFichaMovimentacaoMotorista'"));
        if (valor)
            Exec(QStringLiteral(
                     "INSERT INTO Parametro (Nome, Valor) VALUES ('intervaloFichaMovimentacaoMotorista', :V)"),
                 {{"V", QLatin1String(valor)}});
    }
    int Viagem(const char* data, const char* hora = "08:00") const
    {
        Exec(QStringLiteral("INSERT INTO Viagem (Horario_Id, DataSaida, HoraSaida, TipoVeiculo_Id, Confirmado)"
                            " VALUES (:H, :D, :Hora, 1, 1)"),
             {{"H", FHorario}, {"D", QLatin1String(data)}, {"Hora", QLatin1String(hora)}});
        return UltimoId();
    }
    static int Parada(int viagem, int complemento, int total, int parada, bool ativa = true)
    {
        Exec(QStringLiteral("INSERT INTO ViagemItem (Viagem_Id, ComplementoRota_Id, TempoTotal, TempoParada, Ativa)"
                            " VALUES (:V, :C, :T, :P, :A)"),
             {{"V", viagem}, {"C", complemento}, {"T", total}, {"P", parada}, {"A", ativa ? 1 : 0}});
        return UltimoId();
    }
    static int Motorista(int pessoa, int origem, int destino, const char* tipo, const char* situacao,
                         const char* alternancia)
    {
        Exec(QStringLiteral("INSERT INTO ViagemMotorista (ViagemItem_Id_Origem, ViagemItem_Id_Destino,"
                            " Pessoa_Id_Motorista, Tipo, Situacao, Alternancia) VALUES (:O, :D, :P, :T, :S, :A)"),
             {{"O", origem},
              {"D", destino},
              {"P", pessoa},
              {"T", QLatin1String(tipo)},
              {"S", QLatin1String(situacao)},
              {"A", QLatin1String(alternancia)}});
        return UltimoId();
    }
    std::vector<TParadaFicha> Paradas(int origem, int destino) const
    {
        return TFichaMovimentacao(C()).ConsParadas(FViagem, origem, destino);
    }

    int FHorario = 0;
    int FViagem = 0;
    int FOrigem = 0, FA = 0, FB = 0, FC = 0, FDestino = 0;
};

// Each stretch and alternation against its golden rows: by the hour with the changes between
// stops (named after the last stop passed, a minute long) and with a change on a stop's
// departure (no extra row, the new driver there); by stop, the driver changing at every row; a
// bridge driver without names. The restored stop B stands in its place on the route throughout.
TEST_F(FichaMovimentacao, AsParadasDoTrechoComOMotoristaNaDirecao)
{
    struct Caso {
        const char* golden;
        const char* intervalo;
        const char* alternancia; // of the pair; nullptr: the bridge's stretch
    };
    for (const Caso& c : std::initializer_list<Caso>{{"ficha_paradas_hora.csv", "02:00", "Hora"},
                                                     {"ficha_paradas_hora_na_parada.csv", "01:40:59", "Hora"},
                                                     {"ficha_paradas_seccionamento.csv", "02:00", "Seccionamento"},
                                                     {"ficha_paradas_ponte.csv", "02:00", nullptr}}) {
        SCOPED_TRACE(c.golden);
        Intervalo(c.intervalo);
        if (c.alternancia)
            Exec(QStringLiteral("UPDATE ViagemMotorista SET Alternancia = :A WHERE Tipo = 'Dupla'"),
                 {{"A", QLatin1String(c.alternancia)}});
        ExpectGolden(CsvParadas(c.alternancia ? Paradas(FA, FC) : Paradas(FOrigem, FA)),
                     QStringLiteral("schedules/tests/golden/") + QLatin1String(c.golden));
    }
    // Any other alternation gives no stops.
    Exec(QStringLiteral("UPDATE ViagemMotorista SET Alternancia = 'Outra' WHERE Tipo = 'Dupla'"));
    EXPECT_TRUE(Paradas(FA, FC).empty());
}

// The interval is read for both alternations: missing, not a time or not after "00:00" is refused
// before anything is built.
TEST_F(FichaMovimentacao, IntervaloAusenteOuNuloERecusado)
{
    const QString msg = QStringLiteral("Parâmetro: intervaloFichaMovimentacaoMotorista não informado!");
    for (const char* valor : {static_cast<const char*>(nullptr), "00:00", "00:00:45", "abc"}) {
        SCOPED_TRACE(valor ? valor : "(ausente)");
        Intervalo(valor);
        EXPECT_EQ(Erro([&] { Paradas(FA, FC); }), msg);
        Exec(QStringLiteral("UPDATE ViagemMotorista SET Alternancia = 'Seccionamento' WHERE Tipo = 'Dupla'"));
        EXPECT_EQ(Erro([&] { Paradas(FA, FC); }), msg);
        Exec(QStringLiteral("UPDATE ViagemMotorista SET Alternancia = 'Hora' WHERE Tipo = 'Dupla'"));
    }
    Intervalo("01:30");
    EXPECT_EQ(TFichaMovimentacao(C()).getIntervaloMotorista(), 90);
}

// The crew of the pair's stretch: the pair in its order, the bridge dropped, the repositioning
// drivers riding over the stretch kept after the pair (the one ending where it starts removed),
// the conductor and a blank conductor line; each driver with the departure and arrival of his own
// newest earlier assignment (a cancelled one, a later trip and this trip do not count).
TEST_F(FichaMovimentacao, ATripulacaoDoTrechoComAJornadaAnterior)
{
    // Driver 11 drove yesterday from ORIGEM to C and, a week before, the whole trip; his
    // assignment last night was cancelled and tomorrow's is later than this trip.
    const auto anterior = [&](const char* data, const char* hora, int total, bool cancelado) {
        const int v = Viagem(data, hora);
        const int o = Parada(v, 1, 0, 0);
        const int d = Parada(v, 6, total, 0);
        const int m = Motorista(11, o, d, "Ponte", "Dirigindo", "Seccionamento");
        if (cancelado)
            Exec(QStringLiteral("INSERT INTO ViagemMotoristaCancel (ViagemMotorista_Id, DataCancel, HoraCancel)"
                                " VALUES (:M, '2026-03-09', '12:00')"),
                 {{"M", m}});
    };
    anterior("2026-03-02", "06:00", 300, false);
    anterior("2026-03-09", "07:00", 300, false);
    anterior("2026-03-09", "21:00", 120, true);
    anterior("2026-03-11", "07:00", 300, false);
    TFichaMovimentacao ficha(C());
    const std::vector<TTrechoFicha> trechos = ficha.ConsMotoristaDupla(FViagem);
    ASSERT_EQ(trechos.size(), 2U);
    const TTrechoFicha& dupla = trechos[1];
    EXPECT_EQ(dupla.Tipo, QStringLiteral("Dupla"));
    ExpectGolden(CsvMotoristas(ficha.CarregarMotoristas(FViagem, dupla)),
                 QStringLiteral("schedules/tests/golden/ficha_motoristas_dupla.csv"));
    // The bridge's stretch keeps the bridge and drops the pair; of the repositioning drivers only
    // the one ending at A rides over it.
    QStringList ponte;
    for (const TMotoristaFicha& m : ficha.CarregarMotoristas(FViagem, trechos[0]))
        ponte << m.Tipo + QLatin1Char(':') + m.Motorista;
    EXPECT_EQ(ponte, (QStringList{QStringLiteral("Ponte:P13"), QStringLiteral("COBRADOR:P21"),
                                  QStringLiteral("COBRADOR:"), QStringLiteral("Deslocamento:P14")}));
}

// Conductors: none still gives two blank lines; three give three.
TEST_F(FichaMovimentacao, AsLinhasDeCobrador)
{
    for (const auto& [cobradores, linhas] :
         std::initializer_list<std::pair<std::vector<int>, int>>{{{}, 2}, {{21, 22, 23}, 3}}) {
        Exec(QStringLiteral("DELETE FROM ViagemCobrador"));
        for (int p : cobradores)
            Exec(QStringLiteral("INSERT INTO ViagemCobrador (ViagemItem_Id, Pessoa_Id_Cobrador) VALUES (:I, :P)"),
                 {{"I", FB}, {"P", p}});
        int n = 0;
        for (const TMotoristaFicha& m : TFichaMovimentacao(C()).ConsMotoristas(FViagem))
            if (m.Tipo == QLatin1String("COBRADOR")) {
                ++n;
                EXPECT_EQ(m.Motorista.isEmpty(), cobradores.empty());
            }
        EXPECT_EQ(n, linhas);
    }
}

// The stretches offered: pairs and bridges only, in route order, with each driver on a row of his
// own even when a name holds a comma; a trip with only repositioning drivers opens nothing.
TEST_F(FichaMovimentacao, OsTrechosDaViagem)
{
    Exec(QStringLiteral("UPDATE Pessoa SET NomeUsual = 'SILVA, JOSE' WHERE Id = 12"));
    auto form = std::unique_ptr<TFormConsFichaMovimentacao>(CreateForm<TFormConsFichaMovimentacao>());
    ASSERT_TRUE(form->carregar(FViagem));
    EXPECT_EQ(Coluna(*form->cdsTrecho, "itinerario"),
              (QStringList{QStringLiteral("ORIGEM X PARADA A"), QStringLiteral("PARADA A X PARADA C")}));
    EXPECT_EQ(form->cdsTrecho->FieldByName("Linha").AsString(), QStringLiteral("00100 - ORIGEM x DESTINO"));
    form->cdsTrecho->Last();
    EXPECT_EQ(form->cdsTrecho->FieldByName("Motorista").AsString(), QStringLiteral("P11,SILVA, JOSE"));
    EXPECT_EQ(Coluna(*form->cdsMotorista, "NomeMotorista"), (QStringList{QStringLiteral("P11"), u8("SILVA, JOSE")}));
    EXPECT_EQ(Coluna(*form->cdsMotorista, "codigoMotorista"),
              (QStringList{QStringLiteral("M11"), QStringLiteral("M12")}));
    EXPECT_EQ(form->grdTrecho->toolTip(), QStringLiteral("Pressione SHIFT+F3 para localizar"));

    Exec(QStringLiteral("DELETE FROM ViagemMotorista WHERE Tipo <> 'Deslocamento'"));
    Mensagens caixas;
    EXPECT_FALSE(AbrirFichaMovimentacao(FViagem));
    EXPECT_TRUE(caixas.textos.isEmpty());
}

// Entering "Resultado" builds the sheet of the chosen stretch; "&Imprimir" previews it through the
// template of the templates' folder, and without the template says so and prints nothing.
TEST_F(FichaMovimentacao, AImpressaoPeloModelo)
{
    auto form = std::unique_ptr<TFormConsFichaMovimentacao>(CreateForm<TFormConsFichaMovimentacao>());
    ASSERT_TRUE(form->carregar(FViagem));
    form->cdsTrecho->Last();
    form->Assistente->setActivePage(form->pagResultado);
    EXPECT_EQ(Coluna(*form->cdsParadas, "NomeSecc"),
              (QStringList{QStringLiteral("PARADA A"), QStringLiteral("PARADA B"), QStringLiteral("PARADA B"),
                           QStringLiteral("PARADA C")}));

    QTemporaryDir vazia;
    ReportSetTemplateFolder(vazia.path());
    auto restaurar = qScopeGuard([] { ReportSetTemplateFolder(QString()); });
    {
        Mensagens caixas;
        form->ImprimirFicha();
        EXPECT_EQ(caixas.textos,
                  QStringList{u8("Arquivo de impressão \"FICHA_DE_MOVIMENTACAO.json\" não encontrado!")});
    }
    ReportSetTemplateFolder(KyTestDb::sourceDir() + QStringLiteral("/schedules/registry/modelos"));
    QString titulo, pagina;
    whenModal([&](QWidget* w) {
        titulo = w->objectName() + QLatin1Char('|') + w->windowTitle();
        if (auto* l = w->findChild<QLabel*>(QStringLiteral("lblPagina")))
            pagina = l->text();
        w->close();
    });
    form->ImprimirFicha();
    EXPECT_EQ(titulo, u8("ReportPreview|Ficha de Movimentação"));
    EXPECT_EQ(pagina, u8("Página 1 de 1"));
}

// The shipped template over the sheet's tables, as a PDF: the memo texts, the crew and the stops
// are on the page.
TEST_F(FichaMovimentacao, OsTextosDaFichaNoPdf)
{
    Exec(QStringLiteral("INSERT INTO Veiculo (Id, Codigo, Placa, Pessoa_Id_Empresa) VALUES (1, 1234, 'ABC1D23', 1)"));
    Exec(QStringLiteral("INSERT INTO ViagemVeiculo (ViagemItem_Id, Veiculo_Id) VALUES (:I, 1)"), {{"I", FOrigem}});
    Exec(QStringLiteral("UPDATE Horario SET Seccionamento_Id_Referencia = 1"));
    auto form = std::unique_ptr<TFormConsFichaMovimentacao>(CreateForm<TFormConsFichaMovimentacao>());
    ASSERT_TRUE(form->carregar(FViagem));
    form->cdsTrecho->Last();
    form->CarregarResultado();
    TFichaMovimentacao ficha(C());
    std::vector<TParadaFicha> paradas = ficha.ConsParadas(FViagem, FA, FC);
    const QHash<QString, QString> textos = TextosFicha(ficha.ConsResumoViagem(FViagem), ficha.ConsVeiculo(FViagem),
                                                       paradas, QStringLiteral("Z77"), QStringLiteral("ANA EMISSORA"));
    EXPECT_EQ(textos.value(QStringLiteral("mmNomeEmpresa")), QStringLiteral("01 - ZZ VIACAO"));
    EXPECT_EQ(textos.value(QStringLiteral("mmDataViagem")), QStringLiteral("10-03-2026 08:00"));
    EXPECT_EQ(textos.value(QStringLiteral("mmVeiculo")), QStringLiteral("1234 - ABC1D23"));
    EXPECT_EQ(textos.value(QStringLiteral("mmDataInicioServico")), QStringLiteral("10-03-2026 09:40"));
    EXPECT_EQ(textos.value(QStringLiteral("mmSeccInicial")), QStringLiteral("0001 - ORIGEM"));
    EXPECT_EQ(textos.value(QStringLiteral("mmSeccOrigem")), QStringLiteral("PARADA A"));
    EXPECT_EQ(textos.value(QStringLiteral("mmSeccDestino")), QStringLiteral("PARADA C"));
    // Without a plate the memo stays as the template has it.
    Exec(QStringLiteral("UPDATE Veiculo SET Placa = ''"));
    EXPECT_FALSE(TextosFicha({}, ficha.ConsVeiculo(FViagem), paradas, {}, {}).contains(QStringLiteral("mmVeiculo")));

    ReportTemplate modelo;
    QString erro;
    ASSERT_TRUE(modelo.load(KyTestDb::sourceDir() + QStringLiteral("/schedules/registry/modelos/")
                                + QLatin1String(TFormConsFichaMovimentacao::SModelo),
                            erro))
        << erro.toStdString();
    for (const QString& memo : textos.keys())
        EXPECT_TRUE(modelo.hasMemo(memo)) << memo.toStdString();
    for (auto t = textos.constBegin(); t != textos.constEnd(); ++t)
        modelo.setMemoText(t.key(), t.value());
    modelo.setDataSet(QStringLiteral("Paradas"), form->cdsParadas);
    modelo.setDataSet(QStringLiteral("Motoristas"), form->cdsMotoristas);
    const ReportRendering paginas = modelo.render(TDateTime::fromDateTime(2026, 3, 10, 7, 15));
    EXPECT_EQ(ReportClippedTexts(paginas), QStringList());
    // Every memo of the header under its label, on the label's line.
    QHash<double, QStringList> linhas;
    ASSERT_FALSE(paginas.pages.empty());
    for (const ReportItem& i : paginas.pages[0].items)
        if (!i.text.isEmpty() && i.mm.top() < 50)
            linhas[i.mm.top()] << i.text;
    for (const auto& [rotulo, valor] : {std::pair{u8("Veículo"), QStringLiteral("1234 - ABC1D23")},
                                        {u8("Data da Viagem"), u8("10-03-2026 08:00")},
                                        {u8("Referência"), QStringLiteral("0001 - ORIGEM")},
                                        {u8("Origem"), QStringLiteral("PARADA A")},
                                        {u8("Destino"), QStringLiteral("PARADA C")}}) {
        bool achou = false;
        for (const QStringList& l : linhas)
            achou = achou || (l.contains(rotulo) && l.contains(valor));
        EXPECT_TRUE(achou) << rotulo.toStdString() << " " << valor.toStdString();
    }
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("ficha.pdf"));
    ASSERT_TRUE(PagedSavePdf(ReportDocument(paginas), pdf, erro)) << erro.toStdString();
    QProcess texto;
    texto.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(texto.waitForFinished(30000));
    const QString lido = QString::fromUtf8(texto.readAllStandardOutput());
    for (const QString& esperado :
         {QStringLiteral("01 - ZZ VIACAO"), QStringLiteral("10-03-2026 08:00"), QStringLiteral("1234 - ABC1D23"),
          QStringLiteral("00100 - ORIGEM x DESTINO"), QStringLiteral("10-03-2026 09:40"),
          QStringLiteral("0001 - ORIGEM"), QStringLiteral("Z77 - ANA EMISSORA"), QStringLiteral("1-P11"),
          QStringLiteral("2-P12"), QStringLiteral("EMB/DESEMBARQ"), QStringLiteral("10/03/2026 07:15"),
          u8("Página 1 de 1")})
        EXPECT_TRUE(lido.contains(esperado)) << esperado.toStdString() << "\n" << lido.toStdString();
}

} // namespace horarios
