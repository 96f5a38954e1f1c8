// The document check against the server: one fixture day of every kind of document (a voucher, a
// cancellation, credit requests issued and written off, a substitution, an occurrence whose id is
// a ticket's), generated twice and from a second connection into one check, one item per document
// and one first situation each; a failing document rolled back and named; a day's items, its
// ticket types and its empty day; the check's situation following its items, a new document
// making it pending again.

#include "conferencia_apoio.h"

using namespace agencia;
using namespace conferencia;

namespace {

class Conferencia : public ConferenciaTeste {};

TEST_F(Conferencia, EachDocumentOnceInItsDaysCheckWhoeverGeneratesIt)
{
    TKyClientDataSet resumo;
    CriarCamposResumoConferencia(resumo);
    EXPECT_EQ(Gerar(C(), resumo), QStringLiteral("0002 Pendente 2026-03-10"));
    EXPECT_EQ(resumo.RecordCount(), 1);
    EXPECT_TRUE(resumo.FieldByName(CampoData(11)).IsNull()) << "a day without documents";
    EXPECT_EQ(Contagens(), QStringLiteral("1 6 6"));
    EXPECT_EQ(Itens(), QStringLiteral("Passagem:0 Cancelamento:0 SCD Emitido:0 SCD Baixado:0 Substituição:0"
                                      " Ocorrência:1"))
        << "an occurrence and a ticket of the same id are two documents";

    // Again, and from another workstation: nothing new.
    EXPECT_EQ(Gerar(C(), resumo), QStringLiteral("0002 Pendente 2026-03-10"));
    auto outra = KyTestDb::instance().connect();
    EXPECT_EQ(Gerar(*outra, resumo), QStringLiteral("0002 Pendente 2026-03-10"));
    EXPECT_EQ(Contagens(), QStringLiteral("1 6 6"));

    // A cancellation of the voucher gathered later: the item exists by its reference.
    Exec(QStringLiteral("UPDATE RoDaz.MVDQA50 SET SitBilh = 'C' WHERE Id = :I"), {{"I", voucher}});
    Gerar(C(), resumo);
    EXPECT_EQ(Contagens(), QStringLiteral("1 6 6"));

    // A company or agency condition that matches nothing gives an empty grid.
    TParametrosConferencia p = Parametros();
    p.Agencia = QStringLiteral("0003");
    resumo.EmptyDataSet();
    GerarResumo(Leitura(), C(), 1, p, resumo);
    EXPECT_EQ(resumo.RecordCount(), 0);
}

TEST_F(Conferencia, TwoWorkstationsAddingTheSameDocumentLeaveOneItem)
{
    // The day's check created meanwhile by another workstation is found, not doubled.
    Exec(QStringLiteral("INSERT INTO ConferenciaDocumento (Empresa_Id, Seccionamento_Id, DataCompetencia)"
                        " VALUES (10, 2, '2026-03-10')"));
    TGeradorConferencia a(C(), 1);
    auto outra = KyTestDb::instance().connect();
    TGeradorConferencia b(*outra, 2);
    const TDocumento d{voucher, QDate(2026, 3, 10),     kEmpresa, QStringLiteral("00001"), {},
                       kCentro, QStringLiteral("0002"), {}};
    EXPECT_EQ(a.AdicionarDocumento(TEspecieDocumento::Passagem, d), SPendente);
    EXPECT_EQ(b.AdicionarDocumento(TEspecieDocumento::Cancelamento, d), SPendente);
    EXPECT_EQ(a.AdicionarDocumento(TEspecieDocumento::Ocorrencia, d), SPendente);
    EXPECT_EQ(Contagens(), QStringLiteral("1 2 2"));
}

TEST_F(Conferencia, AFailingDocumentIsRolledBackAndNamed)
{
    // The cancellation on another day; its item refused by the server.
    Exec(QStringLiteral("UPDATE RoDaz.MVDQA50 SET Venda = '2026-03-12' WHERE SitBilh = 'C'"));
    Exec(QStringLiteral("CREATE TRIGGER TR_ConferenciaItemFalha BEFORE INSERT ON ConferenciaDocumentoItem"
                        " FOR EACH ROW BEGIN IF NEW.ConferenciaDocumentoTipo_Id = 2 THEN"
                        " SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'item recusado'; END IF; END"));
    TKyClientDataSet resumo;
    CriarCamposResumoConferencia(resumo);
    const std::optional<QString> erro = Erro([&] { GerarResumo(Leitura(), C(), 1, Parametros(), resumo); });
    ASSERT_TRUE(erro);
    EXPECT_TRUE(erro->startsWith(QStringLiteral("Problemas ao adicionar resumo: Problemas ao inserir dados da"
                                                " conferencia do documento item: ")))
        << erro->toStdString();
    EXPECT_TRUE(erro->contains(QStringLiteral("item recusado")));
    // The voucher before it stays; the cancellation's day has no check.
    EXPECT_EQ(Contagens(), QStringLiteral("1 1 1"));
    EXPECT_EQ(resumo.RecordCount(), 1);
}

TEST_F(Conferencia, ADaysItemsAndTheChecksSituationFollowingThem)
{
    TKyClientDataSet resumo;
    CriarCamposResumoConferencia(resumo);
    Gerar(C(), resumo);
    const TDateTime dia = TDateTime::fromQDate(QDate(2026, 3, 10));
    TKyClientDataSet itens;
    CriarCamposItens(itens);
    const TCabecalhoItens c = CarregarItens(C(), kEmpresa, kCentro, dia, {}, itens);
    EXPECT_EQ(c.Empresa + QLatin1Char('|') + c.Agencia, QStringLiteral("00001 - VIAÇÃO TESTE|0002 - CENTRO"));
    EXPECT_EQ(Linhas(itens, {"Referencia_Descricao", "Numero", "Valor", "Situacao", "UsuarioEmissao"}),
              QStringLiteral("Passagem 101 10 Pendente JOSÉ AGENTE|Cancelamento 102 10 Pendente JOSÉ AGENTE|"
                             "SCD Emitido 103 10 Pendente JOSÉ AGENTE|SCD Baixado 104 10 Pendente JOSÉ AGENTE|"
                             "Substituição 105 10 Pendente JOSÉ AGENTE|Ocorrência %1 7,5 Pendente ZZ OPERADOR")
                  .arg(voucher));
    itens.Last();
    EXPECT_EQ(itens.FieldByName("Dados").AsString(), QStringLiteral("Ocorrência - SOBRA"));
    EXPECT_EQ(itens.FieldByName("NomePassageiro").AsString(), QStringLiteral("SOBRA DE CAIXA"));

    // The voucher kept to the ticket types: of another type, it is not listed.
    itens.EmptyDataSet();
    CarregarItens(C(), kEmpresa, kCentro, dia, {QStringLiteral("02")}, itens);
    EXPECT_EQ(itens.RecordCount(), 5);
    EXPECT_EQ(Erro([&] { CarregarItens(C(), kEmpresa, kCentro, TDateTime::fromQDate(QDate(2026, 3, 11)), {}, itens); }),
              QStringLiteral("Nenhum registro encontrado na conferência de documento do dia 11/03/2026"));
    EXPECT_EQ(Erro([&] { CarregarItens(C(), kEmpresa, kCentro, TDateTime(), {}, itens); }),
              QStringLiteral("Nenhum registro encontrado na conferência de documentos"));

    // Every item "Conferido" but one "Recebido", then that one too, then one back to pending.
    QList<int> ids;
    for (const QString& id : Lista(QStringLiteral("SELECT Id FROM ConferenciaDocumentoItem ORDER BY Id")).split(u'|'))
        ids << id.toInt();
    ASSERT_EQ(ids.size(), 6);
    QString situacao;
    for (int i = 1; i < ids.size(); ++i)
        situacao = GravarSituacao(C(), ids[i], 1, SConferido);
    EXPECT_EQ(situacao, SPendente);
    EXPECT_EQ(GravarSituacao(C(), ids[0], 1, SRecebido), SRecebido);
    EXPECT_EQ(GravarSituacao(C(), ids[0], 5, SConferido), SConferido);
    const int conferencia = Texto(QStringLiteral("SELECT MAX(Id) FROM ConferenciaDocumento")).toInt();
    EXPECT_EQ(SituacaoConferencia(C(), conferencia), SConferido);
    TKyClientDataSet historico;
    CarregarHistorico(C(), ids[0], historico);
    EXPECT_EQ(Linhas(historico, {"Situacao", "Usuario"}),
              QStringLiteral("Pendente ZZ OPERADOR|Recebido ZZ OPERADOR|Conferido JOSÉ AGENTE"));

    // Regenerating keeps what was set; a document new to the day makes the check pending again.
    EXPECT_EQ(Gerar(C(), resumo), QStringLiteral("0002 Conferido 2026-03-10"));
    Bilhete("107", "N");
    EXPECT_EQ(Gerar(C(), resumo), QStringLiteral("0002 Pendente 2026-03-10"));
    EXPECT_EQ(GravarSituacao(C(), ids[3], 1, SPendente), SPendente);
}

TEST_F(Conferencia, ADaysDocumentsTogetherOnceEachAndOneByOneWhenOneFails)
{
    // Three vouchers of the day go in one batch; twice and from another connection, still once.
    const int segundo = Bilhete("111", "N");
    const int terceiro = Bilhete("112", "N");
    TKyClientDataSet resumo;
    CriarCamposResumoConferencia(resumo);
    Gerar(C(), resumo);
    auto outra = KyTestDb::instance().connect();
    Gerar(*outra, resumo);
    EXPECT_EQ(Contagens(), QStringLiteral("1 8 8"));

    // A new day's batch whose second voucher the server refuses: the first stays, the rest is not
    // written, and the failure names the step.
    Exec(QStringLiteral("UPDATE RoDaz.MVDQA50 SET Venda = '2026-03-15' WHERE Id IN (:A, :B, :C)"),
         {{"A", voucher}, {"B", segundo}, {"C", terceiro}});
    Exec(QStringLiteral("CREATE TRIGGER TR_ConferenciaLoteFalha BEFORE INSERT ON ConferenciaDocumentoItem"
                        " FOR EACH ROW BEGIN IF NEW.Referencia_Id = %1 THEN"
                        " SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'segundo recusado'; END IF; END")
             .arg(segundo));
    const std::optional<QString> erro = Erro([&] { Gerar(C(), resumo); });
    ASSERT_TRUE(erro);
    EXPECT_TRUE(erro->contains(QStringLiteral("segundo recusado")));
    EXPECT_EQ(Lista(QStringLiteral("SELECT i.Referencia_Id FROM ConferenciaDocumentoItem i JOIN ConferenciaDocumento c"
                                   " ON c.Id = i.ConferenciaDocumento_Id WHERE c.DataCompetencia = '2026-03-15'")),
              QString::number(voucher));
}

TEST(ConferenciaCodigos, TicketTypeCodesAreTwoDigitsOrNothing)
{
    const std::pair<const char*, const char*> casos[] = {{"1", "01"}, {" 02 ", "02"}, {"12", "12"}, {"123", ""},
                                                         {"1'", ""},  {"", ""},       {"a1", ""}};
    for (const auto& [texto, codigo] : casos)
        EXPECT_EQ(CodigoTipoBilhete(QString::fromLatin1(texto)), QString::fromLatin1(codigo)) << texto;
}

} // namespace
