#pragma once

// The coded-address frame: locality, district and street of the address tables, number,
// complement, post box and postcode, with the names shown read-only beside the codes. It keeps no
// data of its own: the host binds each edit it shows to a field of its own dataset and routes the
// fields' text handlers to the frame, which reads and writes that dataset:
//
//     auto* frame = new TFrameEndereco(this);
//     frame->edtCEP->setDataSource(dsEndereco);            frame->edtCEP->setDataField("CEP");
//     frame->edtLocalidade_Id->setDataSource(dsEndereco);  frame->edtLocalidade_Id->setDataField("Localidade_Id");
//     ...                                                  // the other edits the host shows
//     frame->LigarEventos();                               // once the dataset is open
//     ...
//     frame->ValidarEndereco();                            // before the host saves
//
// Besides the bound fields the frame writes the host's field "LocalidadeCEP_Id", which every host
// dataset has. Every write is forced, so read-only host fields take it too.

#include "KyDBCtrls.h"
#include "Variant.h"

#include <QFrame>
#include <QString>

#include <initializer_list>

class DataSet;
class DataSource;
class Field;

class TFrameEndereco : public QFrame {
    Q_OBJECT
public:
    explicit TFrameEndereco(QWidget* parent = nullptr);

    TKyDBEdit* edtCEP;
    TKyDBComboEdit* edtLocalidade_Id;
    TKyDBEdit* edtLocalidade_Nome;
    TKyDBEdit* edtUf_Sigla;
    TKyDBEdit* edtPais_Nome;
    TKyDBComboEdit* edtLocalidadeBairro_Id;
    TKyDBEdit* edtBairro_Nome;
    TKyDBComboEdit* edtLocalidadeLogradouro_Id;
    TKyDBEdit* edtLogradouro_Nome;
    TKyDBEdit* edtLogradouro_Complemento;
    TKyDBEdit* edtNumero;
    TKyDBEdit* edtComplemento;
    TKyDBEdit* edtCaixaPostal;

    // Binds every edit to the host's field of its own name (CEP, Localidade_Id, Localidade_Nome,
    // UF_Sigla, Pais_Nome, LocalidadeBairro_Id, Bairro_Nome, LocalidadeLogradouro_Id,
    // Logradouro_Nome, Logradouro_Complemento, Numero, Complemento, CaixaPostal).
    void Vincular(DataSource* Fonte);

    // The dataset of the source bound to edtCEP: the one every operation works on.
    ::DataSet* DataSet() const;

    // The postal entity the last postcode look-up resolved to, empty otherwise.
    QString UnidadeOperacionalCEP_Id() const { return m_unidadeOperacionalCEP_Id; }
    QString GrandeUsuarioCEP_Id() const { return m_grandeUsuarioCEP_Id; }
    QString CaixaPostalComunitariaCEP_Id() const { return m_caixaPostalComunitariaCEP_Id; }

    // Routes the text handlers of the bound locality, district and street id fields (and, with
    // comCEP, of the postcode field) of the open dataset to the frame.
    void LigarEventos(bool comCEP = false);

    void Localidade_IdSetText(Field& Sender, const QString& Text);
    void LocalidadeBairro_IdSetText(Field& Sender, const QString& Text);
    void LocalidadeLogradouro_IdSetText(Field& Sender, const QString& Text);
    void CEPSetText(Field& Sender, const QString& Text);

    // Refuses an address without a locality, with an unknown locality, or without a complement
    // and without all of district, street and number.
    void ValidarEndereco();

    void edtLocalidade_IdButtonClick(QObject* Sender);
    void edtLocalidadeBairro_IdButtonClick(QObject* Sender);
    void edtLocalidadeLogradouro_IdButtonClick(QObject* Sender);

private:
    ::DataSet& ds() const;
    // The bound field's value; Null when the edit is not bound.
    Variant valor(const TKyDBEdit* edit) const;
    // Writes into the edit's field; an edit the host left unbound is skipped.
    void escrever(const TKyDBEdit* edit, const Variant& v);
    void escreverLocalidade(const ::DataSet& q);
    void escreverNulos(std::initializer_list<const TKyDBEdit*> edits);
    void escreverCampo(const QString& campo, const Variant& v);
    void focar(TKyDBEdit* edit);
    // The street's first district fills the district unless its last district differs.
    void regraBairro(const Variant& inicial, const Variant& final_, const Variant& bairroNome);
    void limparEntidades();

    bool BuscarCEPUnidadeOperacional(int cep);
    bool BuscarCEPCaixaPostalComunitaria(int cep);
    bool BuscarCEPGrandeUsuario(int cep);
    bool BuscarCEPLogradouro(int cep);
    bool BuscarCEPLocalidade(int cep);

    QString m_unidadeOperacionalCEP_Id;
    QString m_grandeUsuarioCEP_Id;
    QString m_caixaPostalComunitariaCEP_Id;
};
