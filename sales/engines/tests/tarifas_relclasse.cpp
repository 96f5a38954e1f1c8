// The fare class report over real tickets: which tickets a period, a class type and the agencies
// select (a whole day, a cancelled voucher left out, a cancelled ticket listed), the refusals of
// the parameters page, the agency list that holds each agency once and adds by state and group by
// their section types, the result page read twice alike with its footers, the ticket's detail
// offered only while ticket management is registered, and the export refusing a type it does not
// write.

#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyDBGridFooter.h"
#include "KywwDBNavigator.h"
#include "ListaAgencias.h"
#include "RelClasseTarifaria.h"
#include "uAbridores.h"
#include "uCadastrosTarifa.h"
#include "uDetalhePassagem.h"
#include "uRelClasseTarifaria.h"

#include "tarifas_recurso_apoio.h"

#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace relClasseTestes {

using kyforms::Erro;
using kyforms::Processar;

// The tickets of the report, with what each tells apart: its model, situation, type, issuing
// agency, class type and when the class was applied.
const char* const SPassagens = R"(
    INSERT INTO RoDaz.MVDQA50 (Id, Codigo, Empresa, Modelo, Serie, Bilhete, CodAgExt, TipoBilh, SitBilh)
    VALUES (966101, '09661', '09662', '       BPR', '    1', '0009661001', '9661', '00', 'N'),
           (966102, '09661', '09662', '       BPR', '    1', '0009661002', '9662', '00', 'C'),
           (966103, '09661', '09662', '   VOUCHER', '    1', '0009661003', '9661', '00', 'C'),
           (966104, '09661', '09662', '   VOUCHER', '    1', '0009661004', '9661', '00', 'E'),
           (966105, '09661', '09662', '       BPR', '    1', '0009661005', '9661', '00', 'N'),
           (966106, '09661', '09662', '   RESERVA', '    1', '0009661006', '9661', '00', 'N'),
           (966107, '09661', '09662', '       BPR', '    1', '0009661007', '9661', '13', 'N'),
           (966108, '09661', '09662', '       BPR', '    1', '0009661008', '9662', '00', 'D'),
           (966109, '09661', '09662', '       BPR', '    1', '0009661009', '9664', NULL, 'S'))";
const char* const SClasses = R"(
    INSERT INTO ClasseTarifariaPassagem (Passagem_Id, ClasseTarifaria_Id, Tipo, Percentual, ValorAcrescimo,
                                         DataHoraRegistro)
    VALUES (966101, 1, 'Light', 5, 3.12, '2024-03-10 00:00:00'),
           (966102, 1, 'Standard', 10, 18.99, '2024-03-10 23:59:59'),
           (966103, 1, 'Premium', 20, 40, '2024-03-10 12:00:00'),
           (966104, 1, 'Light', 5, 2.5, '2024-03-10 12:30:00'),
           (966105, 1, 'Light', 5, 1, '2024-03-11 00:00:00'),
           (966106, 1, 'Light', 5, 1, '2024-03-10 10:00:00'),
           (966107, 1, 'Standard', 10, 1, '2024-03-10 11:00:00'),
           (966108, 1, 'Premium', 20, 7, '2024-03-09 23:59:59'),
           (966109, 1, 'Premium', 20, 11.4, '2024-03-10 15:00:00'))";

TDateTime Dia(int dia)
{
    return TDateTime::fromDate(2024, 3, dia);
}

// The values of a field over every row, in order.
QStringList Coluna(DataSet& ds, const char* campo)
{
    QStringList r;
    DisabledControls quieto(ds, DisabledControls::RestoreCursor);
    for (ds.First(); !ds.Eof(); ds.Next())
        r << ds.FieldByName(QLatin1String(campo)).DisplayText();
    return r;
}

// The ticket detail as ticket management offers it, recording what it was asked to show.
class DetalheTeste : public IDetalhePassagem {
public:
    explicit DetalheTeste(std::vector<TChavePassagem>& abertas) : m_abertas(abertas) {}
    void AbrirDetalhePassagem(const TChavePassagem& Passagem) override { m_abertas.push_back(Passagem); }

private:
    std::vector<TChavePassagem>& m_abertas;
};

class RelClasse : public tarifasApoio::TarifasTeste {
protected:
    void SetUp() override
    {
        TarifasTeste::SetUp();
        KyTestDb::instance().exec({
            QStringLiteral("INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual, eEmpresa) VALUES"
                           " (9662, 'Jurídica', 'ZZ TRANSPORTES DAS TARIFAS LTDA', 'ZZ TRANSPORTES', 1)"),
            QStringLiteral("INSERT INTO PessoaEmpresa (Id, Pessoa_Id, Codigo) VALUES (9662, 9662, '09662')"),
            QStringLiteral("INSERT INTO TipoBilhete (Codigo, Descricao) VALUES ('00', 'Normal')"),
            // Of the four sections two are agencies, one a tourism agency and one no agency.
            QStringLiteral("UPDATE Seccionamento SET Tipo = 'Secção' WHERE Id = 9663"),
            QStringLiteral("UPDATE Seccionamento SET Tipo = 'Agência de Turismo' WHERE Id = 9664"),
            QString::fromUtf8(SPassagens),
            QString::fromUtf8(SClasses),
        });
    }

    static TKyClientDataSet& Carregar(TKyClientDataSet& dados, const TFiltroPassagensClasse& f)
    {
        PrepararPassagensClasse(dados);
        CarregarPassagensClasse(kyforms::DmDeTeste().ConnectionLeitura, f, dados);
        return dados;
    }
};

TEST_F(RelClasse, PassagensDoPeriodoTipoEAgencias)
{
    struct Caso {
        const char* nome;
        TFiltroPassagensClasse filtro;
        QStringList bilhetes;
    };
    const std::vector<Caso> casos = {
        // The whole day, from its first to its last second; a cancelled voucher, a reservation and
        // a type 13 ticket never.
        {"mesmo dia",
         {.DataInicial = Dia(10), .DataFinal = Dia(10), .Tipo = QStringLiteral("Todos")},
         {"0009661001", "0009661004", "0009661009", "0009661002"}},
        {"light",
         {.DataInicial = Dia(10), .DataFinal = Dia(10), .Tipo = QStringLiteral("Light")},
         {"0009661001", "0009661004"}},
        {"agência digitada",
         {.DataInicial = Dia(10), .DataFinal = Dia(10), .Agencia_Codigo = QStringLiteral("9662")},
         {"0009661002"}},
        {"lista de agências",
         {.DataInicial = Dia(10), .DataFinal = Dia(10), .Agencias = {9661, 9664}},
         {"0009661001", "0009661004", "0009661009"}},
        {"três dias",
         {.DataInicial = Dia(9), .DataFinal = Dia(11)},
         {"0009661008", "0009661001", "0009661004", "0009661009", "0009661002", "0009661005"}},
        {"nada",
         {.DataInicial = Dia(10), .DataFinal = Dia(10), .Tipo = QStringLiteral("Premium"), .Agencias = {9661}},
         {}},
    };
    for (const Caso& c : casos) {
        TKyClientDataSet dados;
        EXPECT_EQ(Coluna(Carregar(dados, c.filtro), "Bilhete"), c.bilhetes) << c.nome;
    }

    // Each row's texts: the selling and transporting companies, the agency, the situation by its
    // letter and the ticket type when there is one.
    TKyClientDataSet dados;
    Carregar(dados, {.DataInicial = Dia(9), .DataFinal = Dia(10)});
    EXPECT_EQ(Coluna(dados, "Situacao"), (QStringList{"Devolvida", "Normal", "Emitida", "Normal", "Cancelada"}));
    EXPECT_EQ(Coluna(dados, "TipoBilhete"), (QStringList{"Normal", "Normal", "Normal", "", "Normal"}));
    dados.Last();
    EXPECT_EQ(dados.FieldByName("Agenciadora").AsString(), QStringLiteral("09661 - ZZ TARIFAS"));
    EXPECT_EQ(dados.FieldByName("Transportadora").AsString(), QStringLiteral("09662 - ZZ TRANSPORTES"));
    EXPECT_EQ(dados.FieldByName("Agencia").AsString(), QStringLiteral("9662 - ZZ DESTINO"));
    EXPECT_EQ(dados.FieldByName("Codigo").AsString(), QStringLiteral("09661"));
    EXPECT_EQ(dados.FieldByName("Modelo").AsString().trimmed(), QStringLiteral("BPR"));
    EXPECT_EQ(dados.FieldByName("Tipo").AsString(), QStringLiteral("Standard"));
    EXPECT_EQ(dados.FieldByName("Percentual").DisplayText(), QStringLiteral("10,00%"));
    EXPECT_EQ(dados.FieldByName("ValorAcrescimo").DisplayText(), QStringLiteral("18,99"));
    EXPECT_EQ(dados.FieldByName("DataHora").AsDateTime(), TDateTime::fromDateTime(2024, 3, 10, 23, 59, 59));
    EXPECT_FALSE(dados.FieldByName("Codigo").Visible());
}

TEST_F(RelClasse, ParametrosRecusadosNaPaginaDeParametros)
{
    // Opened from the menu by its opener's name.
    RegistrarCadastrosTarifa();
    Abridor(QStringLiteral("ExibirRelClasseTarifaria"))();
    auto* form = FindForm<TFRelClasseTarifaria>();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Relatório de classes tarifárias"));
    EXPECT_EQ(ExibirRelClasseTarifaria(), form) << "one instance";
    DataSet& p = *form->cdsParametros;
    const TDateTime ontem = TDateTime::today().addDays(-1);
    EXPECT_EQ(p.FieldByName("DataVendaInicial").AsDateTime(), ontem);
    EXPECT_EQ(p.FieldByName("DataVendaFinal").AsDateTime(), ontem);
    EXPECT_EQ(p.FieldByName("Tipo").AsString(), QStringLiteral("Todos"));
    const auto avancar = [form] { return Erro([form] { form->Assistente->setActivePage(form->pagAgencia); }); };

    // A typed code shows its agency's name; one of no agency shows none and is refused.
    p.Edit();
    p.FieldByName("Agencia_Codigo").setText(QStringLiteral("9661"));
    EXPECT_EQ(p.FieldByName("Agencia_Nome").AsString(), QStringLiteral("ZZ ORIGEM"));
    p.FieldByName("Agencia_Codigo").setText(QStringLiteral("9663"));
    EXPECT_EQ(p.FieldByName("Agencia_Nome").AsString(), QString());
    EXPECT_EQ(avancar(), QStringLiteral("Agência não cadastrada ou indisponível: 9663"));
    p.Edit();
    p.FieldByName("Agencia_Codigo").setText(QStringLiteral("77"));
    EXPECT_EQ(avancar(), QStringLiteral("Agência não cadastrada ou indisponível: 0077"));
    p.Edit();
    p.FieldByName("Agencia_Codigo").setText(QString());

    p.Edit();
    p.FieldByName("DataVendaFinal").setAsDateTime(ontem.addDays(-1));
    EXPECT_EQ(avancar(), QStringLiteral("Período inválido."));
    p.Edit();
    p.FieldByName("DataVendaInicial").Clear();
    EXPECT_EQ(avancar(), QStringLiteral("Parâmetros insuficientes para esta operação."));
    EXPECT_EQ(form->Assistente->activePage(), form->pagMestre);
    p.Edit();
    p.FieldByName("DataVendaInicial").setAsDateTime(ontem.addDays(-1));
    EXPECT_FALSE(avancar().has_value());
    // Going back checks nothing.
    p.Edit();
    p.FieldByName("DataVendaFinal").Clear();
    EXPECT_FALSE(Erro([form] { form->Assistente->setActivePage(form->pagMestre); }).has_value());
}

TEST_F(RelClasse, ListaDeAgenciasSemRepeticao)
{
    TFRelClasseTarifaria* form = ExibirRelClasseTarifaria();
    TKyClientDataSet& lista = *form->cdsAgenciaEmitente;
    SqlConnection& leitura = kyforms::DmDeTeste().ConnectionLeitura;
    KyTestDb::instance().exec({
        QStringLiteral("INSERT INTO CEEM (Id, Codigo, Descricao) VALUES (9661, 9661, 'ZZ CEEM DAS TARIFAS')"),
        QStringLiteral("INSERT INTO Polo (Id, Descricao, CEEM_Id) VALUES (9661, 'ZZ POLO', 9661)"),
        QStringLiteral("INSERT INTO PoloSeccionamento (Polo_Id, Seccionamento_Id) VALUES (9661, 9662), (9661, 9663)"),
        QStringLiteral("INSERT INTO GrupoSeccionamento (Id, Descricao) VALUES (9661, 'ZZ GRUPO DAS TARIFAS')"),
        QStringLiteral("INSERT INTO GrupoSeccionamentoItem (GrupoSeccionamento_Id, Seccionamento_Id)"
                       " VALUES (9661, 9663), (9661, 9664)"),
    });

    // A typed code: an agency of any agency type, never a section of another type.
    lista.Append();
    lista.FieldByName("Codigo").setText(QStringLiteral("9664"));
    EXPECT_EQ(lista.FieldByName("Nome").AsString(), QStringLiteral("ZZ FIM"));
    EXPECT_EQ(lista.FieldByName("UF").AsString(), QStringLiteral("ZK"));
    EXPECT_EQ(lista.FieldByName("Pais").AsString(), QStringLiteral("ZZ PAIS DAS TARIFAS"));
    lista.Post();
    lista.Append();
    EXPECT_EQ(Erro([&] { lista.FieldByName("Codigo").setText(QStringLiteral("9663")); }),
              QStringLiteral("Agência não cadastrada ou indisponível: 9663"));
    // The same agency a second time is refused by the list itself.
    lista.FieldByName("Codigo").setText(QStringLiteral("9664"));
    EXPECT_EQ(Erro([&] { lista.Post(); }), QStringLiteral("Key violation."));
    lista.Cancel();

    // By state and by section group: agencies only, those listed skipped; a CEEM's poles: any type.
    EXPECT_EQ(AdicionarAgencias(lista, leitura, TFiltroSeccionamentos::DaUF(9661).DosTipos(TiposAgencia())), 2);
    EXPECT_EQ(AdicionarAgencias(lista, leitura, TFiltroSeccionamentos::DaUF(9661).DosTipos(TiposAgencia())), 0);
    EXPECT_EQ(AdicionarAgencias(lista, leitura, TFiltroSeccionamentos::DoGrupo(9661).DosTipos(TiposAgencia())), 0);
    EXPECT_EQ(Coluna(lista, "Codigo"), (QStringList{"9662", "9664", "9661"})) << "by name";
    EXPECT_EQ(AdicionarAgencias(lista, leitura, TFiltroSeccionamentos::DosPolos({9661})), 1);
    EXPECT_EQ(IdsAgencias(lista).size(), 4);

    // "UF" through its search; "Limpar" asks first.
    kyforms::Mensagens caixas(mrNo);
    lista.EmptyDataSet();
    kyforms::AjustesBuscaTemporarios ajustes;
    kyforms::EscolherNaBusca(QStringLiteral("ZZ ESTADO DAS TARIFAS"));
    form->navAgenciaEmitenteUF->Click();
    EXPECT_EQ(Coluna(lista, "Codigo"), (QStringList{"9662", "9664", "9661"}));
    form->navAgenciaEmitenteLimpar->Click();
    EXPECT_EQ(caixas.textos, QStringList{QStringLiteral("Deseja excluir todos registros?")});
    EXPECT_EQ(lista.RecordCount(), 3);
    caixas.respostas = {mrYes};
    form->navAgenciaEmitenteLimpar->Click();
    EXPECT_EQ(lista.RecordCount(), 0);
}

TEST_F(RelClasse, PassagensComRodapeDetalhesEExportacao)
{
    TServico<IDetalhePassagem>::Remover();
    TFRelClasseTarifaria* form = ExibirRelClasseTarifaria();
    DataSet& p = *form->cdsParametros;
    p.Edit();
    p.FieldByName("DataVendaInicial").setAsDateTime(Dia(10));
    p.FieldByName("DataVendaFinal").setAsDateTime(Dia(10));
    TKyClientDataSet& lista = *form->cdsAgenciaEmitente;
    lista.Append();
    lista.FieldByName("Codigo").setText(QStringLiteral("9661"));
    lista.Append();
    lista.FieldByName("Codigo").setText(QStringLiteral("9662"));
    // The pending row is posted as the page is left.
    form->Assistente->setActivePage(form->pagAgencia);
    form->Assistente->setActivePage(form->pagPassagem);
    EXPECT_EQ(lista.RecordCount(), 2);

    const auto conferir = [form](const char* quando) {
        EXPECT_EQ(Coluna(*form->cdsDados, "Bilhete"), (QStringList{"0009661001", "0009661004", "0009661002"}))
            << quando;
        EXPECT_EQ(form->grdPassagemRodape->Text(QStringLiteral("Bilhete")), QStringLiteral("QTD 3")) << quando;
        EXPECT_EQ(form->grdPassagemRodape->Text(QStringLiteral("ValorAcrescimo")), QStringLiteral("24,61")) << quando;
        EXPECT_EQ(form->cdsDados->RecNo(), 1) << quando;
        // The columns of the result's visible fields.
        EXPECT_EQ(form->grdPassagem->ColumnCount(), 12) << quando;
    };
    conferir("ao entrar");
    form->cdsDados->Last();
    form->navPassagemAtualizar->Click();
    form->navPassagemAtualizar->Click();
    conferir("atualizado duas vezes");

    // The detail while ticket management is registered, on the current row's keys.
    EXPECT_TRUE(form->navPassagemDetalhes->isHidden());
    std::vector<TChavePassagem> abertas;
    TServico<IDetalhePassagem>::Registrar(std::make_unique<DetalheTeste>(abertas));
    EXPECT_FALSE(form->navPassagemDetalhes->isHidden());
    EXPECT_TRUE(form->navPassagemDetalhes->isEnabled());
    form->cdsDados->Next();
    form->navPassagemDetalhes->Click();
    ASSERT_EQ(abertas.size(), 1u);
    EXPECT_EQ(abertas[0].Codigo, QStringLiteral("09661"));
    EXPECT_EQ(abertas[0].Modelo, QStringLiteral("   VOUCHER"));
    EXPECT_EQ(abertas[0].Serie, QStringLiteral("    1"));
    EXPECT_EQ(abertas[0].Bilhete, QStringLiteral("0009661004"));
    TServico<IDetalhePassagem>::Remover();
    EXPECT_TRUE(form->navPassagemDetalhes->isHidden());

    QStringList itens;
    for (QAction* a : form->popPassagem->actions())
        itens << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(itens, (QStringList{"Copiar a célula selecionada", "Copiar o registro corrente",
                                  "Copiar todos os registros", "Contar registros", "-", "Exportar"}));

    // A type the export does not write is refused, with nothing written; a text file is.
    QTemporaryDir pasta;
    kyforms::Mensagens caixas;
    for (const char* nome : {"passagens.csv", "passagens.txt"}) {
        const QString arquivo = pasta.filePath(QLatin1String(nome));
        whenModal([arquivo](QWidget* w) {
            auto* escolha = qobject_cast<QFileDialog*>(w);
            ASSERT_NE(escolha, nullptr);
            EXPECT_EQ(escolha->defaultSuffix(), QStringLiteral("xlsx"));
            escolha->selectFile(arquivo);
            QMetaObject::invokeMethod(escolha, "accept");
        });
        form->mniExportar->trigger();
        Processar();
    }
    EXPECT_FALSE(QFile::exists(pasta.filePath(QStringLiteral("passagens.csv"))));
    ASSERT_EQ(caixas.textos.size(), 2);
    EXPECT_TRUE(caixas.textos[0].startsWith(QStringLiteral("O arquivo \"passagens.csv\" não foi gravado")))
        << caixas.textos[0].toStdString();
    EXPECT_EQ(caixas.textos[1], QStringLiteral("Operação concluída com sucesso."));
    QFile texto(pasta.filePath(QStringLiteral("passagens.txt")));
    ASSERT_TRUE(texto.open(QIODevice::ReadOnly));
    const QList<QByteArray> linhas = texto.readAll().split('\n');
    EXPECT_TRUE(linhas.value(0).startsWith("Empresa agênciadora\tEmpresa transportadora\tAgência emitente\tModelo"))
        << linhas.value(0).constData();
    EXPECT_EQ(linhas.size(), 5);
}

} // namespace relClasseTestes
