#pragma once

// What the coupon tests share over the rule tests' fixture: the three limit parameters and the
// sender, the coupon rights given or taken, coupons written straight into their table, legacy
// tickets with their uses, and the registry opened on a coupon.

#include "Cupons.h"
#include "uCadCupomDesconto.h"

#include "regras_apoio.h"

namespace cuponsApoio {

using namespace regrasApoio;
using kyforms::Direito;

// What a coupon is written with.
struct TCupomTeste {
    int Emissor = 2;
    QString Cupom = QStringLiteral("ZZCUPOM");
    QString Percentagem = QStringLiteral("10");
    QString DescontoMaximo = QStringLiteral("5");
    int Confirmado = 0;
    int QuantidadeMaxima = 1;
    int Seccionamento_Id = kAgencia;
    QString DataHoraRegistro = QStringLiteral("2030-02-10 09:00:00");
    int VendaEmAberto = 0;
    QString Observacao = QStringLiteral("ZZ OBS");
};

// The coupon with its creation's situation row; its id.
inline int Cupom(const TCupomTeste& c = {})
{
    Exec(QStringLiteral("INSERT INTO CupomDesconto (DataHoraRegistro, Seccionamento_Id, Usuario_Id, Emissor, Tipo,"
                        " TipoDesconto, Cupom, Percentagem, DescontoMaximoPermitido, DataVigenciaInicial,"
                        " DataVigenciaFinal, Confirmado, QuantidadeMaxima, VendaEmAberto, Observacao)"
                        " VALUES (:D, :S, :U, :E, 1, 1, :C, :P, :M, '2030-02-10', '2030-03-10', :F, :Q, :V, :O)"),
         {{"D", c.DataHoraRegistro},
          {"S", c.Seccionamento_Id},
          {"U", kUsuario},
          {"E", c.Emissor},
          {"C", c.Cupom},
          {"P", c.Percentagem},
          {"M", c.DescontoMaximo},
          {"F", c.Confirmado},
          {"Q", c.QuantidadeMaxima},
          {"V", c.VendaEmAberto},
          {"O", c.Observacao}});
    const int id = int(C().LastInsertId());
    Exec(QStringLiteral("INSERT INTO CupomDescontoSituacao (CupomDesconto_Id, Situacao, Obs, Usuario_Id)"
                        " VALUES (:Id, 'Pendente', 'Primeiro registro sistema', :U)"),
         {{"Id", id}, {"U", kUsuario}});
    return id;
}

// A legacy ticket of company 09731 with its fare parts (printed-form company Codigo; Empresa the
// operating one); its id.
struct TPassagemTeste {
    QString Codigo = QStringLiteral("09731");
    QString Empresa = QStringLiteral("09731");
    QString Bilhete = QStringLiteral("0000000001");
    QString Tarifa = QStringLiteral("100");
    QString Seguro = QStringLiteral("2");
    QString Pedagio = QStringLiteral("3");
    QString Balsa = QStringLiteral("0");
    QString TaxaEmb = QStringLiteral("5");
    const char* CodEmb = "NULL";
    QString Agencia = QStringLiteral("9734");
};
inline int Passagem(const TPassagemTeste& p = {})
{
    Exec(QStringLiteral("INSERT INTO RoDaz.MVDQA50 (Codigo, Empresa, Modelo, Serie, Bilhete, CodAgExt, CodOrig, CodDes,"
                        " CodEmb, TipoBilh, Tarifa, Seguro, Pedagio, Balsa, TaxaEmb, SitBilh) VALUES (:C, :E,"
                        " '    BPE001', '  001', :B, :A, '9731', '9733', %1, '01', :T, :S, :P, :BA, :X, 'N')")
             .arg(QLatin1String(p.CodEmb)),
         {{"C", p.Codigo},
          {"E", p.Empresa},
          {"B", p.Bilhete},
          {"A", p.Agencia},
          {"T", p.Tarifa},
          {"S", p.Seguro},
          {"P", p.Pedagio},
          {"BA", p.Balsa},
          {"X", p.TaxaEmb}});
    return int(C().LastInsertId());
}

// A use of the coupon by the ticket, with its value (NULL for none) and moment.
inline void Uso(int Cupom_Id, int Passagem_Id, const char* Valor = "NULL", const char* Quando = "'2030-02-15 10:00'")
{
    Exec(QStringLiteral("INSERT INTO CupomDescontoItem (CupomDesconto_Id, MVDQA50_Id, Valor, DataHoraRegistro)"
                        " VALUES (:C, :P, %1, %2)")
             .arg(QLatin1String(Valor), QLatin1String(Quando)),
         {{"C", Cupom_Id}, {"P", Passagem_Id}});
}

// The coupon's situations as "Situacao/Obs", oldest first.
inline QString SituacoesCupom(int Cupom_Id)
{
    return Lista(QStringLiteral("SELECT CONCAT(Situacao, '/', Obs) FROM CupomDescontoSituacao"
                                " WHERE CupomDesconto_Id = :C ORDER BY Id"),
                 {{"C", Cupom_Id}});
}

inline TFormCadCupomDesconto* AbrirCupom(int Cupom_Id)
{
    return TFBaseAssDB::ClassExibir<TFormCadCupomDesconto>(QStringLiteral("CupomDesconto.Id = ")
                                                           + QString::number(Cupom_Id));
}

// The rule fixture with the coupon parameters (base 10, supervisor 20, coordinator 30), the sender,
// a ticket type, and every coupon right given except the three authority levels.
class CuponsTeste : public RegrasTeste {
protected:
    void SetUp() override
    {
        RegrasTeste::SetUp();
        KyTestDb::instance().exec({
            QStringLiteral(
                "INSERT INTO Parametro (Nome, Valor) VALUES ('LimiteDescontoAutorizado', '10'),"
                " ('LimiteDescontoAutorizadoSupervisor', '20'), ('LimiteDescontoAutorizadoCoordenador', '30'),"
                " ('EmailRemetenteCupom', 'sac@operador.com.br')"),
            QStringLiteral("INSERT INTO TipoBilhete (Codigo, Descricao) VALUES ('01', 'Normal')"),
        });
        TKySession& s = GetSession();
        s.SetAsString(QStringLiteral("Seccionamento_Id"), QString::number(kAgencia));
        s.SetAsString(QStringLiteral("Seccionamento_Nome"), QStringLiteral("ZZ AGENCIA"));
        for (const char* a :
             {"actPermitirEmitirCupomDescontoAgencia", "actPermitirEmitirCupomDescontoInternet",
              "actPermitirEmitirCupomDescontoAplicativo", "actPermitirEmitirCupomDescontoInternetAplicativo",
              "actPermitirEmitirCupomDescontoAgenciaInternetAplicativo", "actPermiteCupomDescontoTotal"})
            Direito(a, true);
        for (const char* a : {"actPermitirEmitirLimiteAutorizado", "actPermitirEmitirAutorizadoCoordenador",
                              "actPermitirEmitirAutorizadoSupervisor"})
            Direito(a, false);
    }
};

} // namespace cuponsApoio
