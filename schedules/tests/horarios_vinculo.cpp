// The linked trips ("Abertura de horário em X") over the schedule fixture: the checks of every
// post in their order (also against a ticket another workstation is selling), the trip typed by
// id or found, the confirmation (also of a record not yet saved, and refused without leaving a
// pending flag), the release of the seats and the merge with their refusals, the company rule of
// the tickets moved, a merge that fails half-way or runs inside a caller's transaction, another
// workstation merging first, and the opener by name.

#include "AberturaHorarioEmX.h"
#include "Formats.h"
#include "KyDBCtrls.h"
#include "KyDBGrid.h"
#include "SqlTransaction.h"
#include "uAberturaHorarioEmX.h"
#include "uAbridores.h"
#include "uHorarios.h"
#include "uServicosViagem.h"
#include "uViagens.h"

#include "horarios_apoio.h"
#include "KyTravas.h"

#include <QAction>
#include <QMenu>

#include <chrono>
#include <thread>

namespace horarios {
namespace {

const QString SPoltronas =
    QStringLiteral("Não foi possível confirmar este registro. Existe poltronas marcadas nestes horários. \n\r"
                   "Será necessário transferir as poltronas marcadas para outro horário.");
const QString SMesmaViagem = QStringLiteral("A viagem principal deve ser diferente da viagem vinculada.");
const QString SVizo = QStringLiteral("O vizo de poltrona das viagens deve ser igual.");
const QString SPerguntaConfirmar = QStringLiteral("Deseja confirmar o vinculo dos horários?");
const QString SPerguntaLiberar = QStringLiteral("Deseja liberar as poltronas dos dois horários?");
const QString SJaConfirmado = QStringLiteral("Este registro já foi confirmado.");

// A popup command, with the errors it raised delivered.
void Disparar(QAction* Item)
{
    Item->trigger();
    Processar();
}

class HorarioEmX : public HorarioTeste {
protected:
    void SetUp() override
    {
        HorarioTeste::SetUp();
        KyTestDb::instance().exec(
            {QStringLiteral("INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual) VALUES (2, 'Juridica', 'ZZ ANTERIOR',"
                            " 'ANTERIOR'), (3, 'Juridica', 'ZZ OUTRA', 'OUTRA')"),
             QStringLiteral("INSERT INTO PessoaEmpresa (Pessoa_Id, Codigo) VALUES (2, '02'), (3, '03')"),
             QStringLiteral("INSERT INTO Parametro (Nome, Valor) VALUES ('DataAberturaCARVANEL', '01/06/2030'),"
                            " ('CodigoEmpresaCARVANEL', '09')")});
        RegistrarViagens();
        principal = Horario("08:00");
        vinculado = Horario("10:00");
    }
    void TearDown() override
    {
        HorarioTeste::TearDown();
        RemoverServicosViagens();
    }

    // A confirmed trip of the schedule on the date at the schedule's time, with its own seat map
    // (0: none, the schedule's) and the situation "Normal"; its id.
    static int Viagem(int horario, const char* data, int vizo = kVizoSimples)
    {
        Exec(QStringLiteral("INSERT INTO Viagem (Horario_Id, DataSaida, HoraSaida, VizoPoltrona_Id, Confirmado)"
                            " SELECT Id, :D, HoraSaida, :Vizo, 1 FROM Horario WHERE Id = :H"),
             {{"H", horario}, {"D", QLatin1String(data)}, {"Vizo", vizo ? Variant(vizo) : Variant(), ftInteger}});
        const int v = UltimoId();
        Exec(QStringLiteral("INSERT INTO ViagemSituacao (Viagem_Id, Situacao, Obs, DataSituacao) VALUES"
                            " (:V, 'Normal', 'Sistema', CURRENT_DATE)"),
             {{"V", v}});
        return v;
    }
    // A ticket of the company on the trip's departure, valid ("N") unless told, with a seat.
    static void Passagem(int viagem, const char* empresa, const char* situacao = "N", bool poltrona = true)
    {
        Exec(QStringLiteral(
                 "INSERT INTO RoDaz.MVDQA50 (Empresa, Codigo, Modelo, Serie, Bilhete, CodLin, Saida, HorInic, Sentido,"
                 " Poltrona, SitBilh)"
                 " SELECT :E, :E, LPAD('BPR', 10, ' '), LPAD('1', 5, ' '),"
                 " LPAD((SELECT COUNT(*) + 1 FROM RoDaz.MVDQA50 AS P), 10, '0'), Linha.Codigo, Viagem.DataSaida,"
                 " Viagem.HoraSaida, IF(Horario.Sentido = 'Ida', '1', '2'), :P, :S"
                 " FROM Viagem JOIN Horario ON Horario.Id = Viagem.Horario_Id JOIN Linha ON Linha.Id = Horario.Linha_Id"
                 " WHERE Viagem.Id = :V"),
             {{"E", QLatin1String(empresa)},
              {"P", poltrona ? Variant(QStringLiteral("10")) : Variant(), ftString},
              {"S", QLatin1String(situacao)},
              {"V", viagem}});
    }
    // A link of the two trips by user 7, with its situations in order; its id.
    static int Vinculo(int viagemPrincipal, int viagemVinculada, bool confirmado, const QStringList& situacoes = {})
    {
        Exec(QStringLiteral("INSERT INTO ViagemVinculo (Usuario_Id, Confirmado, Viagem_Id_Principal,"
                            " Viagem_Id_Vinculada) VALUES (7, :C, :P, :V)"),
             {{"C", confirmado ? 1 : 0}, {"P", viagemPrincipal}, {"V", viagemVinculada}});
        const int id = UltimoId();
        for (const QString& s : situacoes)
            IncluirSituacaoVinculo(C(), id, s);
        return id;
    }
    // "situation/note/user" of the link's history, in order.
    static QString Situacoes(int vinculo)
    {
        return Lista(QStringLiteral("SELECT CONCAT(Situacao, '/', Obs, '/', Usuario_Id) FROM ViagemVinculoSituacao"
                                    " WHERE ViagemVinculo_Id = :V ORDER BY Id"),
                     {{"V", vinculo}});
    }
    // "company@line-direction-date-time(situation)" of every ticket, in order.
    static QString Passagens()
    {
        return Lista(
            QStringLiteral("SELECT CONCAT(Empresa, '@', CodLin, '-', Sentido, '-', Saida, '-',"
                           " TIME_FORMAT(HorInic, '%H:%i'), '(', SitBilh, ')') FROM RoDaz.MVDQA50 ORDER BY Id"));
    }
    // The trip's situations, newest last, as "situation/block/note".
    static QString SituacoesViagem(int viagem)
    {
        return Lista(QStringLiteral("SELECT CONCAT(Situacao, '/', IFNULL(TipoBloqueio, ''), '/', IFNULL(Obs, ''))"
                                    " FROM ViagemSituacao WHERE Viagem_Id = :V ORDER BY Id"),
                     {{"V", viagem}});
    }

    static TFAberturaHorarioEmX* Abrir(int vinculo)
    {
        TFAberturaHorarioEmX* form = ExibirAberturaHorarioEmX();
        form->Filtrar(form->dsMestre, QStringLiteral("ViagemVinculo.Id = ") + QString::number(vinculo));
        EXPECT_EQ(form->dsMestre->RecordCount(), 1);
        return form;
    }
    static void Digitar(TFAberturaHorarioEmX* form, int viagemPrincipal, int viagemVinculada)
    {
        form->dsMestre->FieldByName(QStringLiteral("ViagemPrincipal_Id")).setText(QString::number(viagemPrincipal));
        form->dsMestre->FieldByName(QStringLiteral("ViagemVinculada_Id")).setText(QString::number(viagemVinculada));
    }
    static QString Campo(TFAberturaHorarioEmX* form, const char* nome)
    {
        return form->dsMestre->FieldByName(QLatin1String(nome)).DisplayText();
    }

    int principal = 0;
    int vinculado = 0;
};

// Every post runs the checks in their order: any ticket with a seat on either departure (whatever
// its situation), the same trip twice, different seat maps in force; a refused post stays in edit.
TEST_F(HorarioEmX, ChecksOfEachSave)
{
    struct Caso {
        const char* nome;
        int vizoVinculada; // 0: the trip has none of its own, the schedule's is in force
        bool mesmaViagem;
        std::function<void(int p, int v)> passagens;
        std::optional<QString> erro;
    };
    const std::vector<Caso> casos = {
        {"livres", kVizoSimples, false, [](int, int) {}, std::nullopt},
        {"vendida na principal", kVizoSimples, false, [](int p, int) { Passagem(p, "01"); }, SPoltronas},
        {"cancelada na vinculada", kVizoSimples, false, [](int, int v) { Passagem(v, "03", "C"); }, SPoltronas},
        {"sem poltrona", kVizoSimples, false, [](int, int v) { Passagem(v, "01", "N", false); }, std::nullopt},
        {"a mesma", kVizoSimples, true, [](int, int) {}, SMesmaViagem},
        {"a mesma, vendida", kVizoSimples, true, [](int p, int) { Passagem(p, "01"); }, SPoltronas},
        {"vizos diferentes", kVizoMisto, false, [](int, int) {}, SVizo},
        {"vizo do horário", 0, false, [](int, int) {}, std::nullopt},
    };
    TFAberturaHorarioEmX* form = ExibirAberturaHorarioEmX();
    int dia = 1;
    for (const Caso& c : casos) {
        const QByteArray data = QStringLiteral("2030-05-%1").arg(dia++, 2, 10, QLatin1Char('0')).toLatin1();
        const int p = Viagem(principal, data.constData());
        const int v = c.mesmaViagem ? p : Viagem(vinculado, data.constData(), c.vizoVinculada);
        c.passagens(p, v);
        form->dsMestre->Append();
        Digitar(form, p, v);
        EXPECT_EQ(Erro([&] { form->dsMestre->Post(); }), c.erro) << c.nome;
        if (c.erro) {
            EXPECT_TRUE(form->dsMestre->IsEditing()) << c.nome;
            form->dsMestre->Cancel();
        }
    }
    // What was saved: unconfirmed, by the session's user, without a situation.
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT(Confirmado, '-', Usuario_Id, '-', DataHoraRegistro IS NOT NULL,"
                                   " '-', (SELECT COUNT(*) FROM ViagemVinculoSituacao S WHERE S.ViagemVinculo_Id ="
                                   " ViagemVinculo.Id)) FROM ViagemVinculo ORDER BY Id")),
              QStringLiteral("0-7-1-0|0-7-1-0|0-7-1-0"));

    // A saved link changed after a ticket was sold is refused too.
    form->dsMestre->Last();
    Passagem(form->dsMestre->FieldByName(QStringLiteral("ViagemVinculada_Id")).AsInteger(), "01");
    form->dsMestre->Edit();
    form->dsMestre->FieldByName(QStringLiteral("DataRegistro")).setAsDateTime(TDateTime::fromDate(2030, 1, 1));
    EXPECT_EQ(Erro([&] { form->dsMestre->Post(); }), SPoltronas);
    form->dsMestre->Cancel();

    // A ticket another workstation is selling on the linked departure: the post waits for that
    // sale to end and then counts it.
    const int p = Viagem(principal, "2030-05-20");
    const int v = Viagem(vinculado, "2030-05-20");
    auto outra = KyTestDb::instance().connect();
    outra->StartTransaction();
    KyExecSQL(*outra, QStringLiteral("INSERT INTO RoDaz.MVDQA50 (Empresa, Codigo, Modelo, Serie, Bilhete, CodLin,"
                                     " Saida, HorInic, Sentido, Poltrona, SitBilh) VALUES ('01', '01', 'BPR', '1',"
                                     " 'OUTRA', '00100', '2030-05-20', '10:00', '1', '05', 'N')"));
    bool esperou = false;
    std::thread vender([&outra, &esperou] {
        esperou = KyEsperarTravas();
        outra->Commit();
    });
    form->dsMestre->Append();
    Digitar(form, p, v);
    const auto erro = Erro([&] { form->dsMestre->Post(); });
    vender.join();
    EXPECT_TRUE(esperou) << "the post waits for the other workstation's sale";
    EXPECT_EQ(erro, SPoltronas);
    form->dsMestre->Cancel();
}

// A typed id fills the group with the trip's line, date and time; an id of no trip leaves the
// record as it was. The search button starts from the principal trip's line and the group's own
// date and time, and writes the trip chosen into the group.
class EscolherViagem : public TLocalizarViagem {
public:
    explicit EscolherViagem(int id) : m_id(id) {}
    bool Localizar(TViagem& Dados, const QString& Filtro) override
    {
        recebido = QStringLiteral("%1 %2 %3 [%4]")
                       .arg(Dados.Linha.Codigo, DateToStr(Dados.DataSaida),
                            FormatDateTime(QStringLiteral("hh:nn"), Dados.HoraSaida), Filtro);
        Dados.Id = m_id;
        Dados.Linha.Codigo = QStringLiteral("00100");
        Dados.DataSaida = TDateTime::fromDate(2030, 5, 9);
        Dados.HoraSaida = TDateTime::fromTime(10, 0, 0);
        Dados.Horario_Sentido = QStringLiteral("Ida");
        return true;
    }
    static inline QString recebido;

private:
    int m_id;
};

TEST_F(HorarioEmX, ViagemDigitadaOuLocalizada)
{
    const int p = Viagem(principal, "2030-05-02");
    const int v = Viagem(vinculado, "2030-05-03");
    const int escolhida = Viagem(vinculado, "2030-05-09");
    TFAberturaHorarioEmX* form = ExibirAberturaHorarioEmX();
    form->dsMestre->Append();
    Digitar(form, p, v);
    EXPECT_EQ(Campo(form, "ViagemPrincipal_Linha") + QLatin1Char(' ') + Campo(form, "ViagemPrincipal_DataSaida")
                  + QLatin1Char(' ') + Campo(form, "ViagemPrincipal_HoraSaida"),
              QStringLiteral("00100 02/05/2030 08:00"));
    EXPECT_EQ(Campo(form, "ViagemVinculada_HoraSaida"), QStringLiteral("10:00"));
    Field& id = form->dsMestre->FieldByName(QStringLiteral("ViagemVinculada_Id"));
    id.setText(QStringLiteral("999999"));
    EXPECT_EQ(id.AsInteger(), v);
    EXPECT_EQ(Erro([&] { id.setText(QStringLiteral("x1")); }), QStringLiteral("Valor inválido no campo 'Viagem'"));
    EXPECT_EQ(id.AsInteger(), v);
    form->dsMestre->Post();

    TServico<TLocalizarViagem>::Remover();
    EXPECT_FALSE(form->edtViagemVinculada_HoraSaida->Button()->isEnabled());
    TServico<TLocalizarViagem>::Registrar(std::make_unique<EscolherViagem>(escolhida));
    ASSERT_TRUE(form->edtViagemVinculada_HoraSaida->Button()->isEnabled());
    form->edtViagemVinculada_HoraSaida->ButtonClick();
    EXPECT_EQ(EscolherViagem::recebido, QStringLiteral("00100 03/05/2030 10:00 []"));
    EXPECT_TRUE(form->dsMestre->IsEditing());
    EXPECT_EQ(id.AsInteger(), escolhida);
    EXPECT_EQ(Campo(form, "ViagemVinculada_DataSaida"), QStringLiteral("09/05/2030"));
    EXPECT_EQ(form->dsMestre->FieldByName(QStringLiteral("ViagemVinculada_Sentido")).AsString(), QStringLiteral("1"));
    form->dsMestre->Post();
    EXPECT_EQ(Contar(QStringLiteral("SELECT Viagem_Id_Vinculada FROM ViagemVinculo")), escolhida);

    // Cleared, the group is empty and the trip is required again.
    form->dsMestre->Edit();
    id.setText(QString());
    EXPECT_TRUE(form->dsMestre->FieldByName(QStringLiteral("ViagemVinculada_Linha")).IsNull());
    EXPECT_TRUE(Erro([&] { form->dsMestre->Post(); }).has_value());
    form->dsMestre->Cancel();
}

// "Confirmar" asks first (No stops it); it confirms once, with the situation "Normal" by the
// link's user; a refused confirmation leaves neither the flag pending nor a situation; another
// workstation's confirmation counts; a record not saved yet is saved confirmed.
TEST_F(HorarioEmX, Confirmar)
{
    const int p = Viagem(principal, "2030-05-02");
    const int v = Viagem(vinculado, "2030-05-02");
    const int vinculo = Vinculo(p, v, false);
    TFAberturaHorarioEmX* form = Abrir(vinculo);
    const auto confirmado = [] { return Texto(QStringLiteral("SELECT GROUP_CONCAT(Confirmado) FROM ViagemVinculo")); };
    {
        Mensagens m(mrNo);
        Disparar(form->mniConfirmar);
        EXPECT_EQ(m.textos, QStringList{SPerguntaConfirmar});
        EXPECT_EQ(confirmado(), QStringLiteral("0"));
    }
    {
        Mensagens m(mrYes);
        Disparar(form->mniConfirmar);
        EXPECT_EQ(m.erros, QStringList());
        EXPECT_EQ(confirmado(), QStringLiteral("1"));
        EXPECT_EQ(Situacoes(vinculo), QStringLiteral("Normal/Sistema/7"));
        EXPECT_EQ(Campo(form, "Confirmado"), QStringLiteral("Sim"));
        EXPECT_EQ(Campo(form, "Situacao"), QStringLiteral("Normal"));
        Disparar(form->mniConfirmar);
        EXPECT_EQ(m.textos, (QStringList{SPerguntaConfirmar, SPerguntaConfirmar}));
        EXPECT_EQ(m.erros, QStringList{SJaConfirmado});
        EXPECT_EQ(Situacoes(vinculo), QStringLiteral("Normal/Sistema/7"));
    }

    // A ticket sold after the link was saved: refused, and nothing left to save.
    const int p2 = Viagem(principal, "2030-05-03");
    const int v2 = Viagem(vinculado, "2030-05-03");
    const int outro = Vinculo(p2, v2, false);
    Passagem(v2, "01");
    form->Filtrar(form->dsMestre, QStringLiteral("ViagemVinculo.Id = ") + QString::number(outro));
    {
        Mensagens m(mrYes);
        Disparar(form->mniConfirmar);
        EXPECT_EQ(m.erros, QStringList{SPoltronas});
    }
    EXPECT_FALSE(form->dsMestre->IsEditing());
    EXPECT_EQ(form->dsMestre->FieldByName(QStringLiteral("Confirmado")).AsInteger(), 0);
    EXPECT_EQ(confirmado(), QStringLiteral("1,0"));
    EXPECT_EQ(Situacoes(outro), QString());

    // Confirmed by another workstation while this one still shows it pending.
    Exec(QStringLiteral("DELETE FROM RoDaz.MVDQA50"));
    Exec(QStringLiteral("UPDATE ViagemVinculo SET Confirmado = 1 WHERE Id = :Id"), {{"Id", outro}});
    {
        Mensagens m(mrYes);
        Disparar(form->mniConfirmar);
        EXPECT_EQ(m.erros, QStringList{SJaConfirmado});
    }
    EXPECT_EQ(Situacoes(outro), QString());

    // A new link confirmed before it was ever saved.
    const int p3 = Viagem(principal, "2030-05-04");
    const int v3 = Viagem(vinculado, "2030-05-04");
    form->dsMestre->Append();
    Digitar(form, p3, v3);
    {
        Mensagens m(mrYes);
        Disparar(form->mniConfirmar);
        EXPECT_EQ(m.erros, QStringList());
    }
    const int novo = form->dsMestre->FieldByName(QStringLiteral("Id")).AsInteger();
    EXPECT_EQ(Contar(QStringLiteral("SELECT Confirmado FROM ViagemVinculo WHERE Id = :Id"), {{"Id", novo}}), 1);
    EXPECT_EQ(Situacoes(novo), QStringLiteral("Normal/Sistema/7"));
}

// The situations through the popup: the release only from "Normal", the merge only of a confirmed
// link in "Normal"; after the merge both refuse, from "PoltronasLiberadas" neither does anything.
// The "Situação" page lists the history on its newest row while it is shown.
TEST_F(HorarioEmX, LiberarEMesclar)
{
    const int p = Viagem(principal, "2030-05-02");
    const int v = Viagem(vinculado, "2030-05-02");
    Passagem(v, "01");
    const int pendente = Vinculo(p, v, false);
    TFAberturaHorarioEmX* form = Abrir(pendente);
    {
        Mensagens m(mrYes);
        Disparar(form->mniMesclarHorarios);
        Disparar(form->mniLiberarPoltronas);
        EXPECT_EQ(m.erros, QStringList{QStringLiteral("Este registro não foi confirmado.")});
        EXPECT_EQ(m.textos, QStringList{SPerguntaLiberar});
        EXPECT_EQ(Situacoes(pendente), QString());
    }

    const int liberado = Vinculo(p, v, true, {QStringLiteral("Normal")});
    form->Filtrar(form->dsMestre, QStringLiteral("ViagemVinculo.Id = ") + QString::number(liberado));
    {
        Mensagens m(mrNo);
        Disparar(form->mniLiberarPoltronas);
        EXPECT_EQ(Situacoes(liberado), QStringLiteral("Normal/Sistema/7"));
    }
    {
        Mensagens m(mrYes);
        Disparar(form->mniLiberarPoltronas);
        EXPECT_EQ(Campo(form, "Situacao"), QStringLiteral("PoltronasLiberadas"));
        Disparar(form->mniLiberarPoltronas);
        Disparar(form->mniMesclarHorarios);
        EXPECT_EQ(m.textos, (QStringList{SPerguntaLiberar, SPerguntaLiberar}));
        EXPECT_EQ(m.erros, QStringList());
        EXPECT_EQ(Situacoes(liberado), QStringLiteral("Normal/Sistema/7|PoltronasLiberadas/Sistema/7"));
        EXPECT_EQ(Passagens(), QStringLiteral("01@00100-1-2030-05-02-10:00(N)"));
    }

    const int normal = Vinculo(p, v, true, {QStringLiteral("Normal")});
    form->Filtrar(form->dsMestre, QStringLiteral("ViagemVinculo.Id = ") + QString::number(normal));
    {
        Mensagens m(mrYes);
        Disparar(form->mniMesclarHorarios);
        EXPECT_EQ(m.textos + m.erros, QStringList());
        EXPECT_EQ(Passagens(), QStringLiteral("01@00100-1-2030-05-02-08:00(N)"));
        EXPECT_EQ(Situacoes(normal),
                  QStringLiteral("Normal/Sistema/7|PoltronasLiberadas/Sistema/7|Mesclado/Sistema/7"));
        EXPECT_EQ(SituacoesViagem(v), QStringLiteral("Normal//Sistema|Cancelada/Ambos/Sistema"));
        EXPECT_EQ(SituacoesViagem(p), QStringLiteral("Normal//Sistema"));
        EXPECT_EQ(Campo(form, "Situacao"), QStringLiteral("Mesclado"));
        Disparar(form->mniMesclarHorarios);
        Disparar(form->mniLiberarPoltronas);
        EXPECT_EQ(m.textos, QStringList());
        EXPECT_EQ(m.erros, (QStringList{QStringLiteral("Os dois horários já foram mesclados."),
                                        QStringLiteral("Horários já mesclados.")}));
    }

    form->Assistente->setActivePage(form->pagSituacao);
    ASSERT_TRUE(form->dsSituacao->Active());
    EXPECT_EQ(form->dsSituacao->RecordCount(), 3);
    EXPECT_EQ(form->dsSituacao->FieldByName(QStringLiteral("Situacao")).AsString(), QStringLiteral("Mesclado"));
    EXPECT_EQ(form->dsSituacao->FieldByName(QStringLiteral("Usuarios_Login")).AsString(), QStringLiteral("ZZ"));
    form->Assistente->setActivePage(form->pagMestre);
    EXPECT_FALSE(form->dsSituacao->Active());
}

// The tickets the merge moves onto the principal trip (line 00200, return, 06:00, a day later):
// the valid ones of the company of the rule, from the linked trip's departure only.
TEST_F(HorarioEmX, EmpresaDasPassagensMovidas)
{
    Exec(QStringLiteral("INSERT INTO Horario (Linha_Id, Sentido, HoraSaida, HoraSaidaRef, TipoVeiculo_Id,"
                        " VizoPoltrona_Id, Seccionamento_Id_Referencia, Confirmado) VALUES (2, 'Volta', '06:00',"
                        " '06:00', 1, 1, 1, 1)"));
    const int volta = UltimoId();
    struct Caso {
        const char* data;     // the linked trip's; the opening date is 01/06/2030
        int anterior;         // the line's former company (0: none)
        const char* carvanel; // "CodigoEmpresaCARVANEL"
        const char* movidas;
    };
    // clang-format off
    const Caso casos[] = {
        {"2030-05-01", 2, "09", "02"},
        {"2030-05-01", 2, "02", "01|02"},
        {"2030-05-01", 0, "09", "01"},
        {"2030-06-01", 2, "09", "01"},
        {"2030-07-01", 2, "01", "01|02"},
    };
    // clang-format on
    for (const Caso& c : casos) {
        Exec(QStringLiteral("DELETE FROM RoDaz.MVDQA50"));
        Exec(QStringLiteral("UPDATE Linha SET EmpresaAnterior_Id = :A WHERE Id = 1"),
             {{"A", c.anterior ? Variant(c.anterior) : Variant(), ftInteger}});
        Exec(QStringLiteral("UPDATE Parametro SET Valor = :V WHERE Nome = 'CodigoEmpresaCARVANEL'"),
             {{"V", QLatin1String(c.carvanel)}});
        const int v = Viagem(vinculado, c.data);
        const QByteArray dia =
            QDate::fromString(QLatin1String(c.data), Qt::ISODate).addDays(1).toString(Qt::ISODate).toLatin1();
        const int p = Viagem(volta, dia.constData());
        for (const char* e : {"01", "02", "03"})
            Passagem(v, e);
        Passagem(v, "01", "C");
        const int vizinha = Viagem(principal, c.data);
        Passagem(vizinha, "01");
        ASSERT_TRUE(MesclarVinculo(Vinculo(p, v, true, {QStringLiteral("Normal")}))) << c.data;
        const QString destino = QStringLiteral("00200-2-%1-06:00").arg(QString::fromLatin1(dia));
        EXPECT_EQ(Lista(QStringLiteral("SELECT Empresa FROM RoDaz.MVDQA50 WHERE CONCAT(CodLin, '-', Sentido, '-',"
                                       " Saida, '-', TIME_FORMAT(HorInic, '%H:%i')) = :D ORDER BY Empresa"),
                        {{"D", destino}}),
                  QLatin1String(c.movidas))
            << c.data << " " << c.anterior << " " << c.carvanel;
        EXPECT_EQ(
            Contar(QStringLiteral("SELECT COUNT(*) FROM RoDaz.MVDQA50 WHERE SitBilh = 'C' AND HorInic = '10:00'")), 1);
        EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM RoDaz.MVDQA50 WHERE HorInic = '08:00'")), 1);
    }
}

// A merge that fails at its last step (the linked trip's cancellation) leaves the tickets, the
// situations and the trip as they were, and runs whole when started again; inside a caller's
// transaction the caller's rollback takes all of it back, the trip engine's part included.
TEST_F(HorarioEmX, MesclaInteiraOuNada)
{
    const int p = Viagem(principal, "2030-05-02");
    const int v = Viagem(vinculado, "2030-05-02");
    Passagem(v, "01");
    Passagem(v, "01");
    const int vinculo = Vinculo(p, v, true, {QStringLiteral("Normal")});
    const QString passagens = Passagens();
    const auto comoAntes = [&](const char* passo) {
        EXPECT_EQ(Passagens(), passagens) << passo;
        EXPECT_EQ(Situacoes(vinculo), QStringLiteral("Normal/Sistema/7")) << passo;
        EXPECT_EQ(SituacoesViagem(v), QStringLiteral("Normal//Sistema")) << passo;
    };

    Exec(QStringLiteral("CREATE TRIGGER TesteFalha BEFORE INSERT ON ViagemSituacao FOR EACH ROW"
                        " SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'falha de teste'"));
    EXPECT_TRUE(Erro([&] { MesclarVinculo(vinculo); }).has_value());
    Exec(QStringLiteral("DROP TRIGGER TesteFalha"));
    comoAntes("falha");

    {
        SqlTransaction chamador(C());
        EXPECT_TRUE(MesclarVinculo(vinculo));
        EXPECT_EQ(SituacoesViagem(v), QStringLiteral("Normal//Sistema|Cancelada/Ambos/Sistema"));
        chamador.rollback();
    }
    comoAntes("desfeita pelo chamador");

    EXPECT_TRUE(MesclarVinculo(vinculo));
    EXPECT_EQ(Passagens(), QStringLiteral("01@00100-1-2030-05-02-08:00(N)|01@00100-1-2030-05-02-08:00(N)"));
}

// A linked trip whose line has no company is cancelled by the merge like any other.
TEST_F(HorarioEmX, MesclaCancelaViagemDeLinhaSemEmpresa)
{
    const int p = Viagem(principal, "2030-05-02");
    const int v = Viagem(vinculado, "2030-05-02");
    Exec(QStringLiteral("UPDATE Linha SET Pessoa_Id = NULL"));
    ASSERT_TRUE(MesclarVinculo(Vinculo(p, v, true, {QStringLiteral("Normal")})));
    EXPECT_EQ(SituacoesViagem(v), QStringLiteral("Normal//Sistema|Cancelada/Ambos/Sistema"));
}

// Another workstation merges the link while this one still shows it in "Normal": this merge waits
// for the other's lock, reads the state again and refuses; nothing is moved twice.
TEST_F(HorarioEmX, AnotherWorkstationMergesFirst)
{
    const int p = Viagem(principal, "2030-05-02");
    const int v = Viagem(vinculado, "2030-05-02");
    const int vinculo = Vinculo(p, v, true, {QStringLiteral("Normal")});
    TFAberturaHorarioEmX* form = Abrir(vinculo);
    auto outra = KyTestDb::instance().connect();
    outra->StartTransaction();
    KyOpenQuery(*outra, QStringLiteral("SELECT Id FROM ViagemVinculo WHERE Id = :Id FOR UPDATE"), {{"Id", vinculo}});
    IncluirSituacaoVinculo(*outra, vinculo, QStringLiteral("PoltronasLiberadas"));
    IncluirSituacaoVinculo(*outra, vinculo, QStringLiteral("Mesclado"));
    bool esperou = false;
    std::thread confirmar([&outra, &esperou] {
        esperou = KyEsperarTravas();
        outra->Commit();
    });
    Mensagens m;
    Disparar(form->mniMesclarHorarios);
    confirmar.join();
    EXPECT_TRUE(esperou) << "the merge waits for the other workstation's lock";
    EXPECT_EQ(m.erros, QStringList{QStringLiteral("Os dois horários já foram mesclados.")});
    EXPECT_EQ(SituacoesViagem(v), QStringLiteral("Normal//Sistema"));
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM ViagemVinculoSituacao")), 3);
}

// The screen is reached by its opener's name only, a new window each time, maximised on its first
// page, with the popup's commands in their order.
TEST_F(HorarioEmX, AbridorPorNome)
{
    RegistrarHorarios();
    const TAbridor abrir = Abridor(QStringLiteral("ExibirAberturaHorarioEmX"));
    ASSERT_TRUE(abrir);
    abrir();
    abrir();
    Processar();
    QList<TFAberturaHorarioEmX*> janelas;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<TFAberturaHorarioEmX*>(w); f && f->isVisible())
            janelas << f;
    ASSERT_EQ(janelas.size(), 2);
    EXPECT_NE(janelas[0], janelas[1]);
    TFAberturaHorarioEmX* form = janelas[0];
    EXPECT_TRUE(form->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(form->dsMestre->RecordCount(), 0);
    QStringList itens;
    bool depois = false;
    for (QAction* a : form->popMestre->actions()) {
        depois = depois || a == form->mniConfirmar;
        if (depois && a != form->mniSepAjuda)
            itens << (a->isSeparator() ? QStringLiteral("-") : a->text());
        if (a == form->mniLiberarPoltronas)
            break;
    }
    EXPECT_EQ(itens, (QStringList{QStringLiteral("Confirmar"), QStringLiteral("-"), QStringLiteral("Mesclar horários"),
                                  QStringLiteral("Liberar poltronas dos dois horários")}));
}

} // namespace
} // namespace horarios
