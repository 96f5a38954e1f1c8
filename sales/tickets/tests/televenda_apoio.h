#pragma once

// What the tele-sale tests share: the voucher lines' fixture (the fare network, agent 31 at agency
// 0002, JOSÉ, ANA on the negative list and PEDRO a day short of 60) with tele-sales (vouchers of
// kind "Televenda" whose collector is JOSÉ), the tele-sale's rights granted, a credit limit of 500
// in "ValorLimiteTelevenda", stored reports 149, 150 and 151 whose print window shows their
// parameters, and a reservation of seat 3 on trip 1 linked to a line.

#include "telaalp_linhas_apoio.h"

#include "TeleVenda.h"
#include "uAlpTeleVenda.h"

namespace televendaTeste {

using alpTeste::Colunas;
using kyforms::Erro;
using telaAlpTeste::Janelas;

// Columns as SQL expressions, written as plain text.
inline Colunas valores(std::initializer_list<std::pair<const char*, const char*>> v)
{
    Colunas c;
    for (const auto& [nome, valor] : v)
        c.insert(QString::fromLatin1(nome), QString::fromUtf8(valor));
    return c;
}

class TeleVendaTest : public telaAlpTeste::LinhasAlpTest {
protected:
    void SetUp() override
    {
        LinhasAlpTest::SetUp();
        QStringList sql = {
            QStringLiteral("INSERT INTO Parametro (Nome, Valor) VALUES ('ValorLimiteTelevenda', '500')")};
        for (int numero : {149, 150, 151})
            sql << QStringLiteral("INSERT INTO GeraLst (Numero, Titulo, SubTitulo, LPP, Formulario, Fonte, QteColunas,"
                                  " TotalLinhas, `SQL`, Bloqueio) VALUES (%1, 'Televenda %1', '', 6, 1, 1, 80, 66,"
                                  " 'SELECT Id FROM Alp WHERE Id = :Alp_Id', 0)")
                       .arg(numero);
        exec(sql);
        for (const char* a :
             {"actIncluirItinerarioTelevenda", "actExcluirItinerarioTelevenda", "actIncluirPassagemTelevenda",
              "actExcluirPassagemTelevenda", "actMudarAgenciaEmitenteTelevenda", "actMudarAgenciaDestinoTelevenda",
              "actAlterarDataCaixaTeleVenda", "actTransferirReservaTelevenda"})
            direito(a, true);
        direito("actBloquearTelevendaQBXTS", false);
    }

    // A tele-sale: pending, of JOSÉ, collected by JOSÉ; the values are SQL expressions.
    int televenda(const Colunas& extra = {})
    {
        Colunas c = valores({{"Tipo", "'Televenda'"}, {"Pessoa_Id_Destino", "41"}});
        for (auto it = extra.begin(); it != extra.end(); ++it)
            c.insert(it.key(), it.value());
        return alp(c);
    }

    int confirmada() { return televenda(valores({{"Confirmada", "1"}})); }
    int devolvida()
    {
        const int id = confirmada();
        exec({QStringLiteral("INSERT INTO AlpDevolucao (ALP_Id, DataOperacao) VALUES (%1, CURRENT_DATE)").arg(id)});
        return id;
    }

    // The boarding stops of a line.
    void recurso(int Linha_Id, int Embarque = 1, int Desembarque = 2)
    {
        exec({QStringLiteral("INSERT INTO AlpPassagemRecurso (AlpPassagem_Id, Seccionamento_Id_Embarque,"
                             " Seccionamento_Id_Desembarque) VALUES (%1, %2, %3)")
                  .arg(Linha_Id)
                  .arg(Embarque)
                  .arg(Desembarque)});
    }

    // A reservation ticket of seat 3 on trip 1 linked to the line, in that situation.
    void reservaDaLinha(int Linha_Id, int Reserva_Id = 901, const char* situacao = "N")
    {
        exec({bilhete(Reserva_Id, 3, "0001", "0002", "RESERVA", "04"),
              QStringLiteral("UPDATE RoDaz.MVDQA50 SET SitBilh = '%1' WHERE Id = %2")
                  .arg(QLatin1String(situacao))
                  .arg(Reserva_Id),
              QStringLiteral("INSERT INTO AlpPassagemReserva (AlpPassagem_Id, MVDQA50_Id) VALUES (%1, %2)")
                  .arg(Linha_Id)
                  .arg(Reserva_Id)});
    }

    // An issued ticket of the stretch São Paulo - Curitiba (nothing links it yet).
    void emitido(int Id, const char* numero)
    {
        exec({QStringLiteral("INSERT INTO RoDaz.MVDQA50 (Id, Codigo, Modelo, Serie, Bilhete, CodOrig, CodDes, CodEmb,"
                             " Desemb, SitBilh) VALUES (%1, '00001', '       BPE', '    1', LPAD('%2', 10, '0'),"
                             " '0001', '0002', '0001', '0002', 'N')")
                  .arg(Id)
                  .arg(QLatin1String(numero))});
    }
    void vinculado(int Linha_Id, int MVDQA50_Id)
    {
        exec({QStringLiteral("INSERT INTO AlpPassagemEmitida (AlpPassagem_Id, MVDQA50_Id) VALUES (%1, %2)")
                  .arg(Linha_Id)
                  .arg(MVDQA50_Id)});
    }

    // The screen, modeless, on the tele-sale (empty without one).
    TFAlpTeleVenda* tela(int Alp_Id = 0)
    {
        TFAlpTeleVenda* f = TFBase::ClassExibir<TFAlpTeleVenda>();
        if (Alp_Id > 0)
            f->Abrir(Alp_Id);
        return f;
    }
    // The screen on the tele-sale's itinerary page.
    TFAlpTeleVenda* itinerarios(int Alp_Id)
    {
        TFAlpTeleVenda* f = tela(Alp_Id);
        f->Assistente->setActivePage(f->pagItinerario);
        kyforms::Processar();
        return f;
    }

    static QString campo(TFAlpTeleVenda* f, const char* nome) { return f->dsMestre->FieldByName(nome).AsString(); }
    static void digitar(TFAlpTeleVenda* f, const char* nome, const QString& texto)
    {
        f->dsMestre->EnsureEditing();
        f->dsMestre->FieldByName(nome).setText(texto);
    }
};

} // namespace televendaTeste
