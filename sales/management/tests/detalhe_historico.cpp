// The ticket detail's history memo against its expected texts (the history table and its archive in
// the order of their numbers read as numbers, then ids; the refund guide of a refunded ticket; the
// write-off of a cancelled one alone, without a rule before it), and the walk over the linked tickets
// (a chain closed into a cycle, and a processing link walked but not listed).

#include "detalhe_apoio.h"

namespace detalheTeste {
namespace {

using detalhePassagem::CarregarHistorico;

// These tests mostly call the history and link functions directly with a connection and a key or
// id, without a look-up object; only the list of linked tickets needs one. The seeded ticket 9901
// has no history rows or links, so what each test expects comes from its own inserts.
class HistoricoDetalheTeste : public DetalheTeste {};

// The rule expected between two entries of the memo, 65 hyphens; a change of its length in the
// memo has to be repeated here.
const QString SRegua = QString(65, QLatin1Char('-'));

TEST_F(HistoricoDetalheTeste, TextosDasDuasTabelasEmOrdemNumericaEBlocoDaDevolucao)
{
    // Id 6 carries number 10 and must come last although it is the lowest id of its table, so the
    // number decides before the id; row 9 belongs to another ticket and must not appear. The
    // doubled backslashes leave the line-break escapes to the SQL literal. The blanks around entry
    // 4 and the break ending entry 7 are there to be trimmed. The guides' items hold model and
    // series bare while the history rows hold them padded, and one key has to find both.
    exec({
        // "9 " comes after "02" and before "10" as a number, not as a text; the archive's "02" (id 5)
        // before the table's (id 7).
        "INSERT INTO RoDaz.MZVDA63 (Id, cCodigo, cMod, cSerie, cBilhet, cOrdem, mOp) VALUES"
        " (6, '09911', '       BPR', '    1', '0000000123', '10', 'Operação.....: Transferência'),"
        " (7, '09911', '       BPR', '    1', '0000000123', '02', 'Operação.....: Dados do passageiro\\r\\n'),"
        " (8, '09911', '       BPR', '    1', '0000000123', '9 ', 'Operação.....: Desmarcação'),"
        " (9, '09911', '       BPR', '    1', '0000000124', '01', 'Operação.....: De outro bilhete')",
        "INSERT INTO RoDaz.MZVDA631 (Id, cCodigo, cMod, cSerie, cBilhet, cOrdem, mOp) VALUES"
        " (4, '09911', '       BPR', '    1', '0000000123', '01',"
        "  '  Operação.....: Confirmação de passagem\\r\\nUsuário......: 000077 - CARLOS  '),"
        " (5, '09911', '       BPR', '    1', '0000000123', '02', 'Operação.....: Reserva')",
        // An unconfirmed guide and the confirmed one.
        "INSERT INTO RoDaz.DevolvePassagem (id, NumeroGuia, Devolveu, NomePassageiro, Endereco, Bairro, Localidade_Id,"
        " RG, OrgaoExpeditor, Telefone, Operador, Agencia_Id, Confirmado) VALUES"
        " (9950, 320, '2030-03-14', 'outro', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0),"
        " (9951, 321, '2030-03-15', 'ana passageira', 'rua xv, 10', 'centro', 9901, '1.234.567-8', 'ssp',"
        "  '41 3333-0000', '000077', 9901, 1)",
        "INSERT INTO RoDaz.DevolvePassagemItem (DevolvePassagem_Id, Codigo, Modelo, Serie, Bilhete) VALUES"
        " (9950, '09911', 'BPR', '1', '0000000123'), (9951, '09911', 'BPR', '1', '0000000123')",
    });
    // The order is 01 (id 4), 02 (id 5), 02 (id 7), 9 (id 8), 10 (id 6). Rules stand only between
    // entries, never before the first or after the last, and the line break stored inside entry 4
    // comes out as a single newline.
    const QString historico = QStringList({
                                              "Operação.....: Confirmação de passagem",
                                              "Usuário......: 000077 - CARLOS",
                                              SRegua,
                                              "Operação.....: Reserva",
                                              SRegua,
                                              "Operação.....: Dados do passageiro",
                                              SRegua,
                                              "Operação.....: Desmarcação",
                                              SRegua,
                                              "Operação.....: Transferência",
                                          })
                                  .join(QLatin1Char('\n'));
    // The third argument is the ticket's situation, and it alone decides on the extra block: the
    // refund guides are already in the database here, yet "Normal" must not show them.
    EXPECT_EQ(CarregarHistorico(DM->Connection, Chave9901(), QStringLiteral("Normal")), historico);
    // With the history before it, the block is set off by a rule. Guide 9950 is left out as
    // unconfirmed. Names and address typed in lower case come out in capitals, the town is joined
    // with its state as CURITIBA/PR, and the RG with its issuer as "1.234.567-8 SSP".
    EXPECT_EQ(CarregarHistorico(DM->Connection, Chave9901(), QStringLiteral("DEVOLVIDA")),
              historico + QLatin1Char('\n')
                  + QStringList({
                                    SRegua,
                                    "DEVOLUÇÃO",
                                    "Id.............: 9951",
                                    "Nº da guia.....: 321",
                                    "Data devolução.: 15/03/2030",
                                    "Passageiro.....: ANA PASSAGEIRA",
                                    "Endereço.......: RUA XV, 10",
                                    "Bairro.........: CENTRO",
                                    "Localidade.....: CURITIBA/PR",
                                    "RG.............: 1.234.567-8 SSP",
                                    "Telefone.......: 41 3333-0000",
                                    "Operador.......: 000077 - CARLOS",
                                    "Agência........: 0901 - AGÊNCIA CENTRO",
                                })
                        .join(QLatin1Char('\n')));
}

// No ticket row or history entry exists for the number used here, so the block has to be built
// from the key alone and becomes the whole memo.
TEST_F(HistoricoDetalheTeste, CancelamentoSozinhoSemReguaAntes)
{
    // A write-off knows only a product and a range of numbers, so the ticket's model and series
    // must first lead to product 9961 through ProdutoImpresso. The two audit rows differ in time
    // and user: the one of 10:31 by user 9932 has to win over that of 10:00 by 9931.
    exec({
        "INSERT INTO Usuarios (IdUser, Nome, Login) VALUES (9931, 'Primeiro', 'P1'), (9932, 'Supervisor Estoque', "
        "'P2')",
        "INSERT INTO Produto (Id, Codigo, Descricao, Pessoa_Id_Empresa) VALUES (9961, 'P9961', 'BILHETE BPR', 9911)",
        "INSERT INTO ModeloImpresso (Id, Codigo) VALUES (9962, 'BPR')",
        "INSERT INTO SerieImpresso (Id, Codigo) VALUES (9963, '1')",
        "INSERT INTO ProdutoImpresso (Produto_Id, ModeloImpresso_Id, SerieImpresso_Id, Tipo, SubTipo) VALUES"
        " (9961, 9962, 9963, 'Passagem', 'Normal')",
        // The write-off that took numbers 100 to 199, confirmed twice (the newer audit names the user),
        // and a later one of the same numbers that was reversed.
        "INSERT INTO BaixaEstoque (Id, Seccionamento_Id, DataBaixa, HoraBaixa, Confirmada, Obs) VALUES"
        " (9964, 9901, '2030-03-16', '10:30:00', 1, 'Bilhete rasurado'),"
        " (9965, 9901, '2030-03-17', '11:00:00', 1, 'Estornada')",
        "INSERT INTO BaixaEstoqueItem (BaixaEstoque_Id, Produto_Id, NumeroInicial, NumeroFinal) VALUES"
        " (9964, 9961, 100, 199), (9965, 9961, 150, 150)",
        "INSERT INTO EstornoBaixaEstoque (BaixaEstoque_Id) VALUES (9965)",
        "INSERT INTO Historico.Historico (Operacao, Entidade, Chave, Atributo, Valor, DataOperacao, HoraOperacao,"
        " Usuario) VALUES ('Alteração', 'BaixaEstoque', 9964, 'Confirmada', '1', '2030-03-16', '10:00', 9931),"
        " ('Alteração', 'BaixaEstoque', 9964, 'Confirmada', '1', '2030-03-16', '10:31', 9932)",
    });
    // Number 150 lies in both ranges, 100 to 199 and 150 to 150. Write-off 9965 is the later and
    // narrower one, so only its reversal keeps it from being chosen over 9964.
    const TChavePassagem cancelada = TChavePassagem::De("09911", "BPR", "1", "150");
    // Hora is the write-off's own 10:30:00, not the 10:31 of the audit row that supplies the user.
    EXPECT_EQ(CarregarHistorico(DM->Connection, cancelada, QStringLiteral("Cancelada")),
              QStringList({
                              "CANCELAMENTO",
                              "Id.............: 9964",
                              "Data...........: 16/03/2030",
                              "Hora...........: 10:30:00",
                              "Seccionamento..: 0901 - AGÊNCIA CENTRO",
                              "Usuário........: Supervisor Estoque",
                              "Observação.....: Bilhete rasurado",
                          })
                  .join(QLatin1Char('\n')));
    // A number no write-off took: nothing.
    EXPECT_EQ(
        CarregarHistorico(DM->Connection, TChavePassagem::De("09911", "BPR", "1", "250"), QStringLiteral("Cancelada")),
        QString());
}

// The walk has to remember the tickets it has met, since following this cycle without doing so
// would never end.
TEST_F(HistoricoDetalheTeste, VinculosEmCicloContadosUmaVezComProcessamentoPercorridoMasNaoListado)
{
    // Link 4 is the only one that touches 9904, so that ticket is reached through the processing
    // link or not at all. The situations N, S and C and the types 01, 24 and 27 are spread over
    // the tickets to show how each is written in the list.
    exec({
        "INSERT INTO RoDaz.MVDQA50 (Id, Codigo, Modelo, Serie, Bilhete, TipoBilh, Venda, SitBilh) VALUES"
        " (9902, '09911', '       BPR', '    1', '0000000200', '01', '2030-03-11', 'S'),"
        " (9903, '09911', '       BPR', '    1', '0000000300', '24', '2030-03-12', 'N'),"
        " (9904, '09911', '       BPR', '    1', '0000000400', '27', '2030-03-13', 'C')",
        // 9901 -> 9902 -> 9903 -> 9901, and 9904 -> 9902 by processing.
        "INSERT INTO PassagemVinculo (Id, Passagem_Id_Principal, Passagem_Id_Vinculada, Tipo, TipoSubstituicao) VALUES"
        " (1, 9901, 9902, 3, 1), (2, 9902, 9903, 9, NULL), (3, 9903, 9901, 1, NULL), (4, 9904, 9902, 8, NULL)",
    });
    // Links are followed both ways: from 9901 the walk gets to 9902, and from there back along
    // link 4 to its principal 9904. The result includes the starting ticket and is in ascending
    // order, so it is the same wherever the walk begins.
    for (int inicio : {9901, 9903, 9904})
        EXPECT_EQ(detalhePassagem::PassagensVinculadas(DM->Connection, inicio), QList<int>({9901, 9902, 9903, 9904}))
            << inicio;

    // The look-up starts from 9903, the third ticket of the group, to show that the list does not
    // begin with the ticket consulted.
    auto c = Consultar(TChavePassagem::De("09911", "BPR", "1", "300"));
    // Numero counts the rows from 1 in the order of the ids. N and C are written out as Normal and
    // Cancelada, while S stays as the bare letter.
    EXPECT_EQ(Linhas(c->cdsVinculos(), {"Numero", "Passagem_Id", "Modelo", "Bilhete", "TipoBilhete", "SitBilh"}),
              QStringList({"1|9901|BPR|0000000123|Normal|Normal", "2|9902|BPR|0000000200|Normal|S",
                           "3|9903|BPR|0000000300|Multa de devolução|Normal",
                           "4|9904|BPR|0000000400|Seguro viagem|Cancelada"}));
    // The first row's links are loaded with the list; another row's on demand.
    EXPECT_EQ(Linhas(*c->QTiposVinculos(),
                     {"Passagem_Id_Principal", "Passagem_Id_Vinculada", "TipoVinculo", "TipoSubstituicao"}),
              QStringList({"9901|9902|Substituição|Remarcação", "9903|9901|Ida e volta|"}));
    // Three links touch 9902, but only two may be listed: link 4 from 9904 is of the processing
    // type, which the walk follows and this list leaves out. Link 1 appears for 9901 and again
    // here, because a link belongs to the list of both its ends.
    c->ConsultarTiposVinculos(9902);
    EXPECT_EQ(Linhas(*c->QTiposVinculos(), {"Passagem_Id_Principal", "Passagem_Id_Vinculada", "TipoVinculo"}),
              QStringList({"9901|9902|Substituição", "9902|9903|Outras receitas (multa de devolução)"}));
}

} // namespace
} // namespace detalheTeste
